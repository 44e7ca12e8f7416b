// The promotion dialog "Coronar".
#pragma once

#include <cstdint>

#include "game/state.h"

PieceCode ChoosePromotion();
