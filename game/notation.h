// The readable move description, the move text of lastMove, and the take-back.
#pragma once

#include "common/short_string.h"
#include "game/state.h"

String MoveDescription();
PieceCode LetterToPieceCode(char letter);
void UndoLastMove();
