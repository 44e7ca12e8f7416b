// Check and checkmate of the side to move, and the move counts from the start through the
// game's own generation, board trial and check test.
#include "game/check.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>

#include "game/moves.h"
#include "game/state.h"
#include "tests/game/position.h"
#include "tests/support/perft.h"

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

TEST(Perft, CountsFromTheStartingPosition) {
  const uint64_t expected[] = {20, 400, 8902, 197281};
  for (int depth = 1; depth <= 4; ++depth) {
    SetStartPosition();
    game.sideToMove = 0;
    EXPECT_EQ(CountMoves(depth), expected[depth - 1]) << "depth " << depth;
  }
}

// Positions of the published move-count tables, counted through the game's rules beside the
// counts of an outside engine (stockfish's "go perft"). The rules differ where the game allows
// no en passant and lets a king castle out of check and across an attacked square; each row
// where the counts part says which of these makes the difference.
struct CountCase {
  const char* what;
  const char* position;
  int depth;
  uint64_t count;      // the game's
  uint64_t reference;  // the outside engine's
  const char* why;     // why the two differ, or nullptr where they agree
};

void PrintTo(const CountCase& c, std::ostream* os) { *os << c.what << ", depth " << c.depth; }

const CountCase kCountCases[] = {
    {"start", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 4, 197281, 197281,
     nullptr},
    {"castlings both ways", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
     1, 48, 48, nullptr},
    {"castlings both ways", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
     2, 2042, 2039,
     "a2-a4 b4xa3 en passant missing; Black castles across a square attacked by the knight "
     "after Nc6, Nd7, Nf7 and Ng6"},
    {"rooks and pawns", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 2, 191, 191, nullptr},
    {"rooks and pawns", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 3, 2810, 2812,
     "two en passant captures missing"},
    {"promotions and a black castling",
     "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 2, 264, 264, nullptr},
    {"promotions and a black castling",
     "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 3, 9463, 9467,
     "four en passant captures missing"},
    {"a pawn on the seventh row", "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 2,
     1486, 1486, nullptr},
    {"a pawn on the seventh row", "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 3,
     62476, 62379, "White castles out of the checks of Qa5, Qd2, Bb4 and Nd3"},
    {"a middle game without castling rights",
     "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", 3, 89890, 89890,
     nullptr},
};

class CountTable : public ::testing::TestWithParam<CountCase> {};

TEST_P(CountTable, MatchesTheTableAndLeavesThePositionAsFound) {
  const CountCase& c = GetParam();
  ASSERT_TRUE(SetPositionForCount(c.position)) << c.position;
  const auto board = Board.cells;
  const auto moved = MovedMap.cells;
  const Side side = game.sideToMove;
  EXPECT_EQ(CountMoves(c.depth), c.count);
  EXPECT_EQ(c.count == c.reference, c.why == nullptr) << "a difference without its reason";
  EXPECT_EQ(Board.cells, board);
  EXPECT_EQ(MovedMap.cells, moved);
  EXPECT_EQ(game.sideToMove, side);
}

INSTANTIATE_TEST_SUITE_P(Positions, CountTable, ::testing::ValuesIn(kCountCases));

}  // namespace
