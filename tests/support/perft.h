// The move count (perft) through the game's own routines: every move is found by MarkTargets
// and kept only when the trial on the board leaves TestCheck content, as the game decides it.
// The rules test checks it against a table of positions; the benchmark times it.
#pragma once

#include <cstdint>
#include <string_view>

#include "game/pieces.h"

// The starting position on the board, White to move, MovedMap as a new game leaves it.
void SetStartPositionForCount();
// A position in the notation the outside engines read (placement, side to move, castling
// rights; the en passant square and the move counters are not read, the game has no use for
// them). Every square is marked as moved in MovedMap but for the king's and rook's home squares
// of each castling right. False, with the board left unspecified, for a text it cannot read.
bool SetPositionForCount(std::string_view fen);
// The code of a piece letter as the engines write it: KQRBNP for White, kqrbnp for Black;
// NoPiece for any other character.
PieceCode CodeOfLetter(char letter);
// The number of move sequences of the given depth from the position on the board.
uint64_t CountMoves(int depth);
