// Check and checkmate of the side to move, and the move counts from the start through the
// game's own generation, board trial and check test.
#include "game/check.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>

#include "game/moves.h"
#include "game/state.h"
#include "tests/game/position.h"

namespace {

struct Case {
  const char* what;
  const char* pieces;   // a piece list, or "start" followed by changes to the start position
  const char* unmoved;  // squares set to 0 in MovedMap
  Side side;
  bool check, mate;  // what TestCheck finds, and what TestCheckmate would find
};

void Arrange(const Case& c) {
  std::string_view pieces = c.pieces;
  if (pieces.substr(0, 5) == "start") {
    SetStartPosition();
    Place(pieces.substr(5));
  } else {
    SetPosition(pieces);
  }
  std::istringstream in{std::string(c.unmoved)};
  std::string square;
  while (in >> square) SetMoved(square, 0);
  game.sideToMove = c.side;
}

// A pattern that no test position would produce in TargetMap.
void FillTargetsWithPattern() {
  for (int i = 0; i < 64; ++i) TargetMap.cells[i] = static_cast<uint8_t>(i % 3 == 0);
}

void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

class CheckTable : public ::testing::TestWithParam<Case> {};

TEST_P(CheckTable, FindsCheckAndMateAndLeavesTheBoardAsFound) {
  const Case& c = GetParam();
  Arrange(c);
  FillTargetsWithPattern();
  const auto board = Board.cells;
  const auto targets = TargetMap.cells;

  game.inCheck = !c.check;
  TestCheck();
  EXPECT_EQ(game.inCheck, c.check) << c.what;
  EXPECT_EQ(Board.cells, board) << c.what;
  EXPECT_EQ(TargetMap.cells, targets) << c.what;

  for (bool inCheckBefore : {false, true}) {
    game.inCheck = inCheckBefore;
    game.checkmate = !c.mate;
    TestCheckmate();
    EXPECT_EQ(game.checkmate, c.mate) << c.what;
    EXPECT_EQ(game.inCheck, inCheckBefore) << c.what;
    EXPECT_EQ(Board.cells, board) << c.what;
    EXPECT_EQ(TargetMap.cells, targets) << c.what;
  }
}

const Case kCases[] = {
    {"start, white to move", "start", "", 0, false, false},
    {"start, black to move", "start", "", 1, false, false},
    {"queen mates along the diagonal", "start -f2 -g2 Pf3 Pg4 -e7 pe5 -d8 qh4", "", 0, true, true},
    {"a pawn on f2 blocks the diagonal", "start -g2 Pg4 -e7 pe5 -d8 qh4", "", 0, false, false},
    {"stalemate counts as mate here", "kh8 Qg6 Kf7", "", 1, false, true},
    {"neighbouring kings, white to move", "Ke4 ke5", "", 0, true, false},
    {"neighbouring kings, black to move", "Ke4 ke5", "", 1, true, false},
    {"escape by taking the checking queen", "kh8 Qg7 Ke1", "", 1, true, false},
    {"the checking queen is guarded", "kh8 Qg7 Kf6", "", 1, true, true},
    {"a knight can block the rook", "kh8 pg7 ph7 Ra8 nd7 Ke1", "", 1, true, false},
    {"back row without a defender", "kh8 pg7 ph7 Ra8 Ke1", "", 1, true, true},
    {"a pinned knight cannot block", "kh8 ng7 ph7 Ra8 Bb2 Ke1", "", 1, true, true},
    {"the same knight unpinned blocks", "kh8 ng7 ph7 Ra8 Ke1", "", 1, true, false},
    {"castling out of check escapes", "Ke1 Rh1 Qd1 Pd2 Ne2 nd3 rf8 ka8", "e1 h1", 0, true, false},
    {"no castling right: mate", "Ke1 Rh1 Qd1 Pd2 Ne2 nd3 rf8 ka8", "e1", 0, true, true},
    {"no king of the side to move", "Qd4 rd8", "", 0, false, false},
};

INSTANTIATE_TEST_SUITE_P(Positions, CheckTable, ::testing::ValuesIn(kCases));

// Counts the move sequences of a depth from the position, each move made as the game makes it:
// the piece's marks, the trial on the board with TestCheck for the mover, the castling rook
// carried across, a pawn on the last row becoming each of the four pieces.
uint64_t Perft(int depth) {
  if (depth == 0) return 1;
  uint64_t count = 0;
  const Side side = game.sideToMove;
  for (int c = 1; c <= 8; ++c) {
    for (int r = 1; r <= 8; ++r) {
      const PieceCode code = Board[c][r];
      if (side == 0 ? code <= 0 : code >= 0) continue;
      ClearTargets();
      MarkTargets(static_cast<int16_t>(c), static_cast<int16_t>(r), code);
      const auto targets = TargetMap.cells;
      for (int t = 0; t < 64; ++t) {
        if (targets[t] == 0) continue;
        const int tc = t / 8 + 1, tr = t % 8 + 1;
        const auto board = Board.cells;
        Board[c][r] = 0;
        Board[tc][tr] = code;
        TestCheck();
        if (!game.inCheck) {
          const auto moved = MovedMap.cells;
          MovedMap[c][r] = 1;
          if (board[t] != 0) MovedMap[tc][tr] = 1;
          if ((code == 6 || code == -6) && tc - c == 2) std::swap(Board[8][tr], Board[6][tr]);
          if ((code == 6 || code == -6) && c - tc == 2) std::swap(Board[1][tr], Board[4][tr]);
          const bool promotes = (code == 1 || code == -1) && (tr == 1 || tr == 8);
          game.sideToMove = static_cast<Side>(1 - side);
          for (int kind = promotes ? 2 : 0; kind <= (promotes ? 5 : 0); ++kind) {
            if (promotes) Board[tc][tr] = static_cast<PieceCode>(kind * SideSign[side]);
            count += Perft(depth - 1);
          }
          game.sideToMove = side;
          MovedMap.cells = moved;
        }
        Board.cells = board;
      }
    }
  }
  return count;
}

TEST(Perft, CountsFromTheStartingPosition) {
  const uint64_t expected[] = {20, 400, 8902, 197281};
  for (int depth = 1; depth <= 4; ++depth) {
    SetStartPosition();
    game.sideToMove = 0;
    EXPECT_EQ(Perft(depth), expected[depth - 1]) << "depth " << depth;
  }
}

}  // namespace
