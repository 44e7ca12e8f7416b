// Move generation: the squares a piece can reach by the way its kind moves, marked in
// TargetMap. Whose turn it is and check are not looked at; the side comes from the code's sign.
// The check test runs these routines for every piece of a side on every trial move, so they
// work on the 64 cells of the maps directly (cell 8 (column - 1) + row - 1) and look at each
// square once.
#include "game/moves.h"

#include <array>

#include "game/state.h"

namespace {

constexpr int Cell(int column, int row) { return 8 * (column - 1) + row - 1; }

// A square of a knight's or a king's pattern: none when it falls off the board.
struct Leap {
  int8_t column, row;
};
constexpr Leap kKnightLeaps[8] = {{+1, +2}, {-1, +2}, {+1, -2}, {-1, -2},
                                  {+2, +1}, {+2, -1}, {-2, +1}, {-2, -1}};
constexpr Leap kKingLeaps[8] = {{0, +1},  {0, -1},  {+1, 0},  {-1, 0},
                                {+1, +1}, {-1, -1}, {+1, -1}, {-1, +1}};

// For every square, the cells its pattern reaches on the board, ended by -1.
using LeapTable = std::array<std::array<int8_t, 9>, 64>;
constexpr LeapTable MakeLeapTable(const Leap (&leaps)[8]) {
  LeapTable table{};
  for (int column = 1; column <= 8; ++column) {
    for (int row = 1; row <= 8; ++row) {
      auto& cells = table[Cell(column, row)];
      int n = 0;
      for (const Leap& leap : leaps) {
        const int c = column + leap.column, r = row + leap.row;
        if (c >= 1 && c <= 8 && r >= 1 && r <= 8) cells[n++] = static_cast<int8_t>(Cell(c, r));
      }
      while (n < 9) cells[n++] = -1;
    }
  }
  return table;
}
constexpr LeapTable KnightTargetCells = MakeLeapTable(kKnightLeaps);
constexpr LeapTable KingTargetCells = MakeLeapTable(kKingLeaps);

// Marks the cells of a pattern that are empty or held by an enemy.
void MarkLeaps(const std::array<int8_t, 9>& cells, int16_t code) {
  for (int n = 0; cells[n] >= 0; ++n) {
    if (!SameSide(code, Board.cells[cells[n]])) TargetMap.cells[cells[n]] = 1;
  }
}

// The eight rays, the bishop's four then the rook's four, as (column step, row step).
struct Ray {
  int8_t column, row;
};
constexpr Ray kRays[8] = {{+1, +1}, {-1, +1}, {-1, -1}, {+1, -1},
                          {+1, 0},  {-1, 0},  {0, +1},  {0, -1}};

// For every square, how many squares each diagonal ray has on the board.
using RayLengths = std::array<std::array<int8_t, 4>, 64>;
constexpr RayLengths MakeDiagonalLengths() {
  RayLengths table{};
  for (int column = 1; column <= 8; ++column) {
    for (int row = 1; row <= 8; ++row) {
      for (int d = 0; d < 4; ++d) {
        int n = 0;
        for (int c = column + kRays[d].column, r = row + kRays[d].row;
             c >= 1 && c <= 8 && r >= 1 && r <= 8; c += kRays[d].column, r += kRays[d].row) {
          ++n;
        }
        table[Cell(column, row)][d] = static_cast<int8_t>(n);
      }
    }
  }
  return table;
}
constexpr RayLengths DiagonalLength = MakeDiagonalLengths();

// One ray of a sliding piece: the empty squares, then the first occupied one when it holds an
// enemy. loopI and loopJ are left on the square the walk stopped at (off the board or
// occupied); a straight ray leaves the index of the fixed coordinate alone.
template <int direction>
void Walk(int column, int row, int16_t code) {
  constexpr int columnStep = kRays[direction].column, rowStep = kRays[direction].row;
  constexpr int cellStep = 8 * columnStep + rowStep;
  int length;
  if constexpr (columnStep == 0) {
    length = rowStep > 0 ? 8 - row : row - 1;
  } else if constexpr (rowStep == 0) {
    length = columnStep > 0 ? 8 - column : column - 1;
  } else {
    length = DiagonalLength[Cell(column, row)][direction];
  }
  int cell = Cell(column, row);
  int k = 1;
  for (; k <= length; ++k) {
    cell += cellStep;
    const PieceCode content = Board.cells[cell];
    if (content != 0) {
      if (!SameSide(code, content)) TargetMap.cells[cell] = 1;
      break;
    }
    TargetMap.cells[cell] = 1;
  }
  if constexpr (columnStep != 0) loopI = static_cast<int16_t>(column + k * columnStep);
  if constexpr (rowStep != 0) loopJ = static_cast<int16_t>(row + k * rowStep);
}

// Castling needs only the king and the rook unmoved (their home squares marked 0 in
// MovedMap) and the squares between them empty. No square is tested for attack.
void MarkCastlingTargets(int16_t column, int16_t row) {
  if (column != 5 || (row != 1 && row != 8) || MovedMap[5][row] != 0) return;
  if (Board[6][row] == 0 && Board[7][row] == 0 && MovedMap[8][row] == 0) TargetMap[7][row] = 1;
  if (Board[4][row] == 0 && Board[3][row] == 0 && Board[2][row] == 0 && MovedMap[1][row] == 0) {
    TargetMap[3][row] = 1;
  }
}

// A pawn's code is its row step (+1 white, -1 black), known when compiled. The two-step
// test looks at the row: of rows 2 and 7 only the pawn's own second row leaves the two-step
// square on the board. An enemy is a code of the other sign. No en passant.
template <int step>
void PawnTargets(int column, int row) {
  const int ahead = row + step;
  if (ahead < 1 || ahead > 8) return;  // nothing ahead: no step, no two-step, no capture
  const int cell = Cell(column, ahead);
  if (Board.cells[cell] == 0) {
    TargetMap.cells[cell] = 1;
    if (row == (step > 0 ? 2 : 7) && Board.cells[cell + step] == 0)
      TargetMap.cells[cell + step] = 1;
  }
  if (column < 8 && step * Board.cells[cell + 8] < 0) TargetMap.cells[cell + 8] = 1;
  if (column > 1 && step * Board.cells[cell - 8] < 0) TargetMap.cells[cell - 8] = 1;
}
template <int step>
void MarkPawnTargets(int16_t column, int16_t row, int16_t) {
  PawnTargets<step>(column, row);
}

void MarkRookTargets(int16_t column, int16_t row, int16_t code) {
  Walk<4>(column, row, code);
  Walk<5>(column, row, code);
  Walk<6>(column, row, code);
  Walk<7>(column, row, code);
}

void MarkBishopTargets(int16_t column, int16_t row, int16_t code) {
  Walk<0>(column, row, code);
  Walk<1>(column, row, code);
  Walk<2>(column, row, code);
  Walk<3>(column, row, code);
}

void MarkKnightTargets(int16_t column, int16_t row, int16_t code) {
  MarkLeaps(KnightTargetCells[Cell(column, row)], code);
}

void MarkQueenTargets(int16_t column, int16_t row, int16_t code) {
  MarkBishopTargets(column, row, code);
  MarkRookTargets(column, row, code);
}

void MarkKingTargets(int16_t column, int16_t row, int16_t code) {
  MarkLeaps(KingTargetCells[Cell(column, row)], code);
  MarkCastlingTargets(column, row);
}

void MarkNoTargets(int16_t, int16_t, int16_t) {}

// The routine of each code from -6 to 6, so that a piece costs one indirect call (a queen: the
// bishop's rays, then the rook's).
using TargetMarker = void (*)(int16_t column, int16_t row, int16_t code);
constexpr TargetMarker TargetMarkers[13] = {
    MarkKingTargets, MarkQueenTargets,    MarkBishopTargets, MarkKnightTargets,
    MarkRookTargets, MarkPawnTargets<-1>, MarkNoTargets,     MarkPawnTargets<+1>,
    MarkRookTargets, MarkKnightTargets,   MarkBishopTargets, MarkQueenTargets,
    MarkKingTargets,
};

}  // namespace

// Every entry to 0; the scan indices end on the last square, as a column-by-row loop leaves them.
void ClearTargets() {
  TargetMap.cells.fill(0);
  loopI = 8;
  loopJ = 8;
}

void MarkTargets(int16_t column, int16_t row, int16_t code) {
  if (code < -King || code > King) return;
  TargetMarkers[code + King](column, row, code);
}
