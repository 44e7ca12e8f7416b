// The readable move description, the move text of lastMove, and the take-back.
#pragma once

#include "common/short_string.h"
#include "game/state.h"

String MoveDescription();
PieceCode LetterToPieceCode(char letter);
void UndoLastMove();

// lastMove := the text of the move being committed: "0-0" or "0-0-0" after castling (from
// castledShort, castledLong), else the piece now moving, the from-square, "-", the piece on the
// target square (a blank when empty), the target square and a blank.
void ComposeLastMove();
