// The promotion dialog "Coronar".
#pragma once

#include <cstdint>

#include "game/state.h"

PieceCode ChoosePromotion();
void FrameCandidate(int16_t candidate, uint8_t colour);
