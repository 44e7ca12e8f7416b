// Check and checkmate of the side to move. Both routines use TargetMap as scratch and give it
// back as they found it, so the targets of a selected piece survive them.
#include "game/check.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "game/moves.h"
#include "game/state.h"

namespace {

constexpr uint64_t kHighBits = 0x8080808080808080;
constexpr uint64_t kLowBits = 0x7F7F7F7F7F7F7F7F;

// A column of the board as one word, row 1 in the lowest byte.
uint64_t ColumnWord(int column) {
  const PieceCode* cells = &Board[column][1];
  uint64_t word = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&word, cells, 8);
  } else {
    for (int k = 0; k < 8; ++k) word |= uint64_t{static_cast<uint8_t>(cells[k])} << (8 * k);
  }
  return word;
}

// The top bit of every byte holding a piece of the side: white codes are positive, black ones
// negative (top bit set).
uint64_t SidePieces(uint64_t column, bool white) {
  if (!white) return column & kHighBits;
  const uint64_t occupied = (((column & kLowBits) + kLowBits) | column) & kHighBits;
  return occupied & ~column;
}

bool OwnPiece(PieceCode code) { return game.sideToMove == 0 ? code > 0 : code < 0; }

// Tries every marked target of the piece on (i, j) on a copy of the board of our own; true at
// the first that leaves the side to move unattacked. TestCheck keeps TargetMap intact.
bool PieceCanEscape(int i, int j) {
  for (int k = 1; k <= 8; ++k) {
    for (int l = 1; l <= 8; ++l) {
      if (TargetMap[k][l] == 0) continue;
      const auto trial = Board.cells;
      Board[k][l] = Board[i][j];
      Board[i][j] = 0;
      TestCheck();
      Board.cells = trial;
      if (!game.inCheck) return true;
    }
  }
  return false;
}

bool AnyEscape() {
  for (int i = 1; i <= 8; ++i) {
    for (int j = 1; j <= 8; ++j) {
      const PieceCode code = Board[i][j];
      if (!OwnPiece(code)) continue;
      ClearTargets();
      MarkTargets(static_cast<int16_t>(i), static_cast<int16_t>(j), code);
      if (PieceCanEscape(i, j)) return true;
    }
  }
  return false;
}

}  // namespace

// Marks everything the other side reaches; a marked king can only be the mover's own, since no
// side marks a square holding one of its own pieces.
// It runs for every trial move of the game and of the mate search, so the scan for the other
// side's pieces takes a column at a time (marking changes neither the board nor the side) and
// the king scan has no branch.
void TestCheck() {
  const auto savedTargets = TargetMap.cells;
  ClearTargets();
  const bool whiteToMove = game.sideToMove == 0;
  for (int c = 1; c <= 8; ++c) {
    for (uint64_t pieces = SidePieces(ColumnWord(c), !whiteToMove); pieces != 0;
         pieces &= pieces - 1) {
      const int r = std::countr_zero(pieces) / 8 + 1;
      MarkTargets(static_cast<int16_t>(c), static_cast<int16_t>(r), Board[c][r]);
    }
  }
  uint8_t kingAttacked = 0;
  for (int cell = 0; cell < 64; ++cell) {
    const PieceCode code = Board.cells[cell];
    kingAttacked |= static_cast<uint8_t>((TargetMap.cells[cell] != 0) &
                                         ((code == WhiteKing) | (code == BlackKing)));
  }
  game.inCheck = kingAttacked != 0;
  TargetMap.cells = savedTargets;
}

// Does not look at inCheck: a side without a move that keeps its king safe is "mated" here
// even when it stands in no check. The caller runs it only after a move that gives check.
void TestCheckmate() {
  const auto savedTargets = TargetMap.cells;
  savedCheck = game.inCheck;
  game.checkmate = true;
  if (AnyEscape()) game.checkmate = false;
  TargetMap.cells = savedTargets;
  game.inCheck = savedCheck;
}
