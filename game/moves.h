// Move generation: the squares a piece can reach, marked in TargetMap.
#pragma once

#include <cstdint>

void ClearTargets();
bool SameSide(int16_t a, int16_t b);
void MarkTargets(int16_t column, int16_t row, int16_t code);
void MarkPawnTargets(int16_t column, int16_t row, int16_t code);
void MarkRookTargets(int16_t column, int16_t row, int16_t code);
void MarkKnightTargets(int16_t column, int16_t row, int16_t code);
void MarkBishopTargets(int16_t column, int16_t row, int16_t code);
void MarkKingTargets(int16_t column, int16_t row, int16_t code);
