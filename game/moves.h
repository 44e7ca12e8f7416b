// Move generation: the squares a piece can reach, marked in TargetMap.
#pragma once

#include <cstdint>

void ClearTargets();
void MarkTargets(int16_t column, int16_t row, int16_t code);
