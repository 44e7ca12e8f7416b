// Check and checkmate of the side to move. Both routines use TargetMap as scratch and give it
// back as they found it, so the targets of a selected piece survive them.
#include "game/check.h"

#include "game/moves.h"
#include "game/state.h"

namespace {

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
// The side is read once (marking changes neither it nor the board), and the king scan has no
// branch, since it runs for every trial move of the game and of the mate search.
void TestCheck() {
  const auto savedTargets = TargetMap.cells;
  ClearTargets();
  const int otherSign = game.sideToMove == 0 ? -1 : +1;
  for (int c = 1; c <= 8; ++c) {
    for (int r = 1; r <= 8; ++r) {
      const PieceCode code = Board[c][r];
      if (code * otherSign > 0) MarkTargets(static_cast<int16_t>(c), static_cast<int16_t>(r), code);
    }
  }
  uint8_t kingAttacked = 0;
  for (int cell = 0; cell < 64; ++cell) {
    const PieceCode code = Board.cells[cell];
    kingAttacked |= static_cast<uint8_t>((TargetMap.cells[cell] != 0) & ((code == 6) | (code == -6)));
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
