// The move count (perft) through the game's own routines: every move is found by MarkTargets
// and kept only when the trial on the board leaves TestCheck content, as the game decides it.
#pragma once

#include <cstdint>

// The starting position on the board, White to move, MovedMap as a new game leaves it.
void SetStartPositionForCount();
// The number of move sequences of the given depth from the position on the board.
uint64_t CountMoves(int depth);
