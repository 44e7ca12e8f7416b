// Move generation: the squares a piece can reach by the way its kind moves, marked in
// TargetMap. Whose turn it is and check are not looked at; the side comes from the code's sign.
#include "game/moves.h"

#include "game/state.h"

namespace {

bool OnBoard(int column, int row) { return column >= 1 && column <= 8 && row >= 1 && row <= 8; }

bool IsEnemy(int16_t code, int16_t content) { return content != 0 && !SameSide(code, content); }

// Marks (column, row) when it is on the board and empty or held by an enemy.
void MarkIfFree(int column, int row, int16_t code) {
  if (OnBoard(column, row) && !SameSide(code, Board[column][row])) TargetMap[column][row] = 1;
}

// One ray of a sliding piece: the empty squares, then the first occupied one when it holds an
// enemy. loopI and loopJ are left on the square the walk stopped at (off the board or
// occupied); a straight ray leaves the index of the fixed coordinate alone.
void WalkDiagonal(int column, int row, int columnStep, int rowStep, int16_t code) {
  int c = column + columnStep;
  int r = row + rowStep;
  while (OnBoard(c, r) && Board[c][r] == 0) {
    TargetMap[c][r] = 1;
    c += columnStep;
    r += rowStep;
  }
  if (OnBoard(c, r) && IsEnemy(code, Board[c][r])) TargetMap[c][r] = 1;
  loopI = static_cast<int16_t>(c);
  loopJ = static_cast<int16_t>(r);
}

void WalkAlongRow(int column, int row, int columnStep, int16_t code) {
  int c = column + columnStep;
  while (c >= 1 && c <= 8 && Board[c][row] == 0) {
    TargetMap[c][row] = 1;
    c += columnStep;
  }
  if (c >= 1 && c <= 8 && IsEnemy(code, Board[c][row])) TargetMap[c][row] = 1;
  loopI = static_cast<int16_t>(c);
}

void WalkAlongColumn(int column, int row, int rowStep, int16_t code) {
  int r = row + rowStep;
  while (r >= 1 && r <= 8 && Board[column][r] == 0) {
    TargetMap[column][r] = 1;
    r += rowStep;
  }
  if (r >= 1 && r <= 8 && IsEnemy(code, Board[column][r])) TargetMap[column][r] = 1;
  loopJ = static_cast<int16_t>(r);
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

}  // namespace

// Every entry to 0; the scan indices end on the last square, as a column-by-row loop leaves them.
void ClearTargets() {
  TargetMap.cells.fill(0);
  loopI = 8;
  loopJ = 8;
}

bool SameSide(int16_t a, int16_t b) { return (a > 0 && b > 0) || (a < 0 && b < 0); }

void MarkTargets(int16_t column, int16_t row, int16_t code) {
  switch (code) {
    case 1: case -1: MarkPawnTargets(column, row, code); break;
    case 4: case -4: MarkBishopTargets(column, row, code); break;
    case 2: case -2: MarkRookTargets(column, row, code); break;
    case 3: case -3: MarkKnightTargets(column, row, code); break;
    case 5: case -5:
      MarkBishopTargets(column, row, code);
      MarkRookTargets(column, row, code);
      break;
    case 6: case -6: MarkKingTargets(column, row, code); break;
    default: break;
  }
}

// The code (+1 or -1) is the row step. The two-step test looks at the row only, so a white
// pawn on row 7 or a black one on row 2 aims off the board and gets nothing. No en passant.
void MarkPawnTargets(int16_t column, int16_t row, int16_t code) {
  const int step = code;
  const int ahead = row + step;
  const int twoAhead = row + 2 * step;
  if (ahead >= 1 && ahead <= 8 && Board[column][ahead] == 0) TargetMap[column][ahead] = 1;
  if ((row == 2 || row == 7) && twoAhead >= 1 && twoAhead <= 8 && Board[column][ahead] == 0 &&
      Board[column][twoAhead] == 0) {
    TargetMap[column][twoAhead] = 1;
  }
  if (ahead < 1 || ahead > 8) return;
  if (column + 1 <= 8 && IsEnemy(code, Board[column + 1][ahead])) TargetMap[column + 1][ahead] = 1;
  if (column - 1 >= 1 && IsEnemy(code, Board[column - 1][ahead])) TargetMap[column - 1][ahead] = 1;
}

void MarkRookTargets(int16_t column, int16_t row, int16_t code) {
  WalkAlongRow(column, row, +1, code);
  WalkAlongRow(column, row, -1, code);
  WalkAlongColumn(column, row, +1, code);
  WalkAlongColumn(column, row, -1, code);
}

void MarkKnightTargets(int16_t column, int16_t row, int16_t code) {
  if (row + 2 <= 8) {
    MarkIfFree(column + 1, row + 2, code);
    MarkIfFree(column - 1, row + 2, code);
  }
  if (row - 2 >= 1) {
    MarkIfFree(column + 1, row - 2, code);
    MarkIfFree(column - 1, row - 2, code);
  }
  if (column + 2 <= 8) {
    MarkIfFree(column + 2, row + 1, code);
    MarkIfFree(column + 2, row - 1, code);
  }
  if (column - 2 >= 1) {
    MarkIfFree(column - 2, row + 1, code);
    MarkIfFree(column - 2, row - 1, code);
  }
}

void MarkBishopTargets(int16_t column, int16_t row, int16_t code) {
  WalkDiagonal(column, row, +1, +1, code);
  WalkDiagonal(column, row, -1, +1, code);
  WalkDiagonal(column, row, -1, -1, code);
  WalkDiagonal(column, row, +1, -1, code);
}

void MarkKingTargets(int16_t column, int16_t row, int16_t code) {
  MarkIfFree(column, row + 1, code);
  MarkIfFree(column, row - 1, code);
  MarkIfFree(column + 1, row, code);
  MarkIfFree(column - 1, row, code);
  MarkIfFree(column + 1, row + 1, code);
  MarkIfFree(column - 1, row - 1, code);
  MarkIfFree(column + 1, row - 1, code);
  MarkIfFree(column - 1, row + 1, code);
  MarkCastlingTargets(column, row);
}
