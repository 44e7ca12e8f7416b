/*
 * Translates between short texts and the global Board, MovedMap and TargetMap. Nothing here draws,
 * so a test that looks at the screen has to put the pieces there itself. Squares aren't
 * range-checked: "e4" becomes column 5, row 4 by plain subtraction.
 */
#include "tests/game/position.h"

#include <sstream>

#include "game/state.h"
#include "tests/support/perft.h"

namespace {

int Column(std::string_view square) { return square[0] - 'a' + 1; }
int Row(std::string_view square) { return square[1] - '0'; }

}  // namespace

int CodeOf(char letter) { return CodeOfLetter(letter); }

// Overwrites only the squares named and leaves MovedMap alone, so it can amend a position already
// set.
void Place(std::string_view pieces) {
  std::istringstream in{std::string(pieces)};
  std::string token;
  while (in >> token) {
    const std::string_view square = std::string_view(token).substr(1);
    Board[Column(square)][Row(square)] = static_cast<PieceCode>(CodeOf(token[0]));
  }
}

void SetPosition(std::string_view pieces) {
  Board.cells.fill(0);
  MovedMap.cells.fill(1);
  Place(pieces);
}

void SetStartPosition() {
  SetPosition(
      "Ra1 Nb1 Bc1 Qd1 Ke1 Bf1 Ng1 Rh1 Pa2 Pb2 Pc2 Pd2 Pe2 Pf2 Pg2 Ph2 "
      "ra8 nb8 bc8 qd8 ke8 bf8 ng8 rh8 pa7 pb7 pc7 pd7 pe7 pf7 pg7 ph7");
  // Needed after SetPosition, which has just marked these rows as moved too.
  for (int c = 1; c <= 8; ++c) {
    for (int r : {1, 2, 7, 8}) MovedMap[c][r] = 0;
  }
}

void SetMoved(std::string_view square, int moved) {
  MovedMap[Column(square)][Row(square)] = static_cast<uint8_t>(moved);
}

std::string MarkedSquares() {
  std::string list;
  for (int c = 1; c <= 8; ++c) {
    for (int r = 1; r <= 8; ++r) {
      if (TargetMap[c][r] == 0) continue;
      if (!list.empty()) list += ' ';
      list += static_cast<char>('a' + c - 1);
      list += static_cast<char>('0' + r);
    }
  }
  return list;
}

int PieceAt(std::string_view square) { return Board[Column(square)][Row(square)]; }
