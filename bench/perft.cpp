// Each move is made as the game makes it: the piece's marks, the trial on the board with
// TestCheck for the mover (a castling king alone, its rook at home), the castling rook carried
// across afterwards, the from-square and a captured piece's square marked in MovedMap, and a
// pawn on the last row becoming each of the four pieces a player can pick.
#include "bench/perft.h"

#include <bit>
#include <cstring>
#include <utility>

#include "game/check.h"
#include "game/moves.h"
#include "game/state.h"

namespace {

constexpr int8_t kBackRow[8] = {2, 3, 4, 5, 6, 4, 3, 2};

bool IsKing(PieceCode code) { return code == 6 || code == -6; }
bool IsPawn(PieceCode code) { return code == 1 || code == -1; }

// Eight bytes of a map as one word, the first in the lowest byte.
uint64_t EightCells(const uint8_t* cells) {
  uint64_t word = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&word, cells, 8);
  } else {
    for (int k = 0; k < 8; ++k) word |= uint64_t{cells[k]} << (8 * k);
  }
  return word;
}

// The move from (c, r) to square t of TargetMap's order is legal by the game's trial: count
// what follows it.
uint64_t CountAfterMove(int depth, int c, int r, int t, PieceCode code, Side side) {
  const int tc = t / 8 + 1, tr = t % 8 + 1;
  const auto moved = MovedMap.cells;
  MovedMap[c][r] = 1;
  if (Board.cells[t] != 0) MovedMap[tc][tr] = 1;
  Board[c][r] = 0;
  Board[tc][tr] = code;
  if (IsKing(code) && tc - c == 2) std::swap(Board[8][tr], Board[6][tr]);
  if (IsKing(code) && c - tc == 2) std::swap(Board[1][tr], Board[4][tr]);
  game.sideToMove = static_cast<Side>(1 - side);
  uint64_t count = 0;
  if (IsPawn(code) && (tr == 1 || tr == 8)) {
    for (int kind = 2; kind <= 5; ++kind) {
      Board[tc][tr] = static_cast<PieceCode>(kind * SideSign[side]);
      count += CountMoves(depth - 1);
    }
  } else {
    count = CountMoves(depth - 1);
  }
  game.sideToMove = side;
  MovedMap.cells = moved;
  return count;
}

}  // namespace

void SetStartPositionForCount() {
  Board.cells.fill(0);
  for (int c = 1; c <= 8; ++c) {
    Board[c][1] = kBackRow[c - 1];
    Board[c][2] = 1;
    Board[c][7] = -1;
    Board[c][8] = static_cast<PieceCode>(-kBackRow[c - 1]);
    for (int r = 1; r <= 8; ++r) MovedMap[c][r] = (r >= 3 && r <= 6) ? 1 : 0;
  }
  TargetMap.cells.fill(0);
  game.sideToMove = 0;
  game.inCheck = false;
  game.checkmate = false;
}

uint64_t CountMoves(int depth) {
  if (depth == 0) return 1;
  uint64_t count = 0;
  const Side side = game.sideToMove;
  for (int c = 1; c <= 8; ++c) {
    for (int r = 1; r <= 8; ++r) {
      const PieceCode code = Board[c][r];
      if (side == 0 ? code <= 0 : code >= 0) continue;
      ClearTargets();
      MarkTargets(static_cast<int16_t>(c), static_cast<int16_t>(r), code);
      // The marks (bytes of 0 or 1) eight at a time, each set bit one target, in board order.
      const auto targets = TargetMap.cells;
      for (int word = 0; word < 8; ++word) {
        for (uint64_t marks = EightCells(targets.data() + 8 * word); marks != 0;
             marks &= marks - 1) {
          const int t = 8 * word + std::countr_zero(marks) / 8;
          const auto board = Board.cells;
          Board[c][r] = 0;
          Board.cells[t] = code;
          TestCheck();
          Board.cells = board;
          // At the last depth a legal move is counted without being made (four for a promotion).
          if (!game.inCheck) {
            count += depth > 1 ? CountAfterMove(depth, c, r, t, code, side)
                               : (IsPawn(code) && (t % 8 == 0 || t % 8 == 7) ? 4 : 1);
          }
          Board.cells = board;
        }
      }
    }
  }
  return count;
}
