// Move generation: the squares each kind of piece marks, from positions given as piece lists.
#include "game/moves.h"

#include <gtest/gtest.h>

#include <sstream>

#include "game/state.h"
#include "tests/game/position.h"

namespace {

// Squares of the list set unmoved in MovedMap (SetPosition marks every square as moved).
void SetUnmoved(std::string_view squares) {
  std::istringstream in{std::string(squares)};
  std::string square;
  while (in >> square) SetMoved(square, 0);
}

// Marks accumulate in TargetMap, so they are cleared before the piece standing on the square is
// asked for its targets. The code comes from Board, which means the position must be set up first.
std::string TargetsOf(std::string_view square) {
  ClearTargets();
  const int c = square[0] - 'a' + 1, r = square[1] - '0';
  MarkTargets(static_cast<int16_t>(c), static_cast<int16_t>(r), static_cast<int16_t>(Board[c][r]));
  return MarkedSquares();
}

struct Case {
  const char* what;
  const char* pieces;   // "start" for the starting position
  const char* unmoved;  // squares set to 0 in MovedMap besides the position's own
  const char* square;   // the piece whose targets are marked
  const char* targets;
};

// GoogleTest finds this by argument lookup and prints the description for a failing row instead of
// the struct's raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

class MarkTargetsTable : public ::testing::TestWithParam<Case> {};

// The whole list is compared as one string, so a surplus mark fails as surely as a missing one.
// The unmoved squares have to be applied after the position, because SetPosition marks all 64 as
// moved.
TEST_P(MarkTargetsTable, MarksExactlyTheseSquares) {
  const Case& c = GetParam();
  if (std::string_view(c.pieces) == "start") {
    SetStartPosition();
  } else {
    SetPosition(c.pieces);
  }
  SetUnmoved(c.unmoved);
  EXPECT_EQ(TargetsOf(c.square), c.targets) << c.what;
}

// Targets are written in the order MarkedSquares reads them, by column and then by row: "d1 d2 e2
// f1 f2 g1". These are marks, not legal moves. A king in check still gets its castling square, and
// with e1 and h1 unmoved g1 is marked even when no rook stands on h1. Whether the king would be
// attacked is settled later, when the target is chosen.
const Case kCases[] = {
    {"start: knight b1", "start", "", "b1", "a3 c3"},
    {"start: pawn e2 one or two", "start", "", "e2", "e3 e4"},
    {"start: rook a1", "start", "", "a1", ""},
    {"start: bishop c1", "start", "", "c1", ""},
    {"start: queen d1", "start", "", "d1", ""},
    {"start: king e1", "start", "", "e1", ""},
    {"start: black king e8", "start", "", "e8", ""},
    {"start: black queen d8", "start", "", "d8", ""},
    {"start: black pawn d7 one or two", "start", "", "d7", "d5 d6"},

    {"white pawn on row 7: one step only", "Pe7", "", "e7", "e8"},
    {"white pawn on row 7 captures on the last row", "Pe7 rd8 Nf8", "", "e7", "d8 e8"},
    {"black pawn on row 2: one step only", "pd2", "", "d2", "d1"},
    {"enemy in front blocks both steps", "Pe2 ne3", "", "e2", ""},
    {"own piece in front blocks both steps", "Pe2 Be3", "", "e2", ""},
    {"second square taken: one step", "Pe2 ne4", "", "e2", "e3"},
    {"black pawn blocked", "pe7 Pe6", "", "e7", ""},
    {"no two-step off the starting rows", "Pe3", "", "e3", "e4"},
    {"diagonal only onto an enemy", "Pe4 pd5 Pf5", "", "e4", "d5 e5"},
    {"black pawn captures towards row 1", "pd5 Pc4 Be4", "", "d5", "c4 d4 e4"},
    {"no en passant", "pd4 Pe4", "", "d4", "d3"},
    {"pawn on column a captures towards b only", "Pa4 pb5", "", "a4", "a5 b5"},

    {"rook: own piece stops, enemy is taken", "Ra1 Pa2 nd1", "", "a1", "b1 c1 d1"},
    {"queen: eight rays with blockers", "Qd4 Pd6 nf6 Bb2 rg4", "", "d4",
     "a4 a7 b4 b6 c3 c4 c5 d1 d2 d3 d5 e3 e4 e5 f2 f4 f6 g1 g4"},
    {"bishop in a corner", "Bh1 pd5", "", "h1", "d5 e4 f3 g2"},
    {"knight in a corner", "Na1", "", "a1", "b3 c2"},
    {"knight: own piece not marked, enemy marked", "Nd4 pe6 Pc6", "", "d4", "b3 b5 c2 e2 e6 f3 f5"},
    {"knight near two edges", "Ng2", "", "g2", "e1 e3 f4 h4"},
    {"king beside the enemy king", "Ke4 ke6", "", "e4", "d3 d4 d5 e3 e5 f3 f4 f5"},

    {"castling both ways, crossing an attacked square", "Ke1 Ra1 Rh1 rf8", "e1 a1 h1", "e1",
     "c1 d1 d2 e2 f1 f2 g1"},
    {"castling out of check", "Ke1 Rh1 re8", "e1 h1", "e1", "d1 d2 e2 f1 f2 g1"},
    {"king's square moved: no castling", "Ke1 Ra1 Rh1", "a1 h1", "e1", "d1 d2 e2 f1 f2"},
    {"h1 moved: queen side only", "Ke1 Ra1 Rh1", "e1 a1", "e1", "c1 d1 d2 e2 f1 f2"},
    {"a1 moved: king side only", "Ke1 Ra1 Rh1", "e1 h1", "e1", "d1 d2 e2 f1 f2 g1"},
    {"queen side needs b1 empty", "Ke1 Ra1 Nb1", "e1 a1", "e1", "d1 d2 e2 f1 f2"},
    {"king side needs g1 empty", "Ke1 Rh1 ng1", "e1 h1", "e1", "d1 d2 e2 f1 f2"},
    {"the rook's square is not looked at", "Ke1", "e1 h1", "e1", "d1 d2 e2 f1 f2 g1"},
    {"black castles on row 8", "ke8 ra8 rh8", "e8 a8 h8", "e8", "c8 d7 d8 e7 f7 f8 g8"},
    {"no castling off column 5", "Kd1 Rh1 Ra1", "d1 e1 a1 h1", "d1", "c1 c2 d2 e1 e2"},
};

INSTANTIATE_TEST_SUITE_P(Positions, MarkTargetsTable, ::testing::ValuesIn(kCases));

// The knight on b1 gives a3 and c3, the pawn on e2 gives e3 and e4, and the second call keeps the
// first one's marks. Callers that want one piece's targets must clear first.
TEST(MarkTargets, MarksAddUpUntilCleared) {
  SetStartPosition();
  ClearTargets();
  MarkTargets(2, 1, 3);
  MarkTargets(5, 2, 1);
  EXPECT_EQ(MarkedSquares(), "a3 c3 e3 e4");
  ClearTargets();
  EXPECT_EQ(MarkedSquares(), "");
}

// Kinds run from 1 to 6 with the sign as colour. On d4 of an empty board nothing blocks a piece,
// so an empty list can only come from the code itself.
TEST(MarkTargets, CodesOutsideTheKindsMarkNothing) {
  SetPosition("");
  for (int code : {0, 7, -7, 100}) {
    ClearTargets();
    MarkTargets(4, 4, static_cast<int16_t>(code));
    EXPECT_EQ(MarkedSquares(), "") << code;
  }
}

// Two empty squares have equal codes, yet they must not count as one side; comparing signs alone
// would get (0, 0) wrong.
TEST(SameSide, EmptySquareBelongsToNoSide) {
  EXPECT_TRUE(SameSide(1, 6));
  EXPECT_TRUE(SameSide(-2, -5));
  EXPECT_FALSE(SameSide(3, -3));
  EXPECT_FALSE(SameSide(0, 0));
  EXPECT_FALSE(SameSide(0, -1));
}

// The shared scan indices after each routine: the sliding walks leave the square where the
// last ray of their kind stopped, the other routines leave them alone.
TEST(MarkTargets, LeavesTheScanIndicesAsTheWalksStop) {
  // From d4 the bishop's last ray runs (5, 3), (6, 2), (7, 1), (8, 0), one step off the board; a
  // knight on f2 ends it at (6, 2). For the rook, loopI keeps the column where the walk towards
  // column 1 ended and loopJ the row where the walk towards row 1 ended.
  const struct {
    const char* pieces;
    const char* square;
    int loopI, loopJ;
  } cases[] = {
      {"Bd4", "d4", 8, 0},      // last ray (+1, -1) runs off at (8, 0)
      {"Bd4 nf2", "d4", 6, 2},  // ... or stops on the enemy
      {"Rd4", "d4", 0, 0},      // towards column 1, towards row 1
      {"Rd4 Pb4 nd2", "d4", 2, 2}, {"Qd4 Pb4 nd2 Bb6", "d4", 2, 2},  // the rook's rays come last
      {"Nd4", "d4", 77, 77},       {"Pd4", "d4", 77, 77},           {"Kd4", "d4", 77, 77},
  };
  for (const auto& c : cases) {
    SetPosition(c.pieces);
    ClearTargets();
    // ClearTargets itself leaves both indices at 8, whatever the previous case left in them.
    EXPECT_EQ(loopI, 8);
    EXPECT_EQ(loopJ, 8);
    // 77 can't be a board index, so finding it afterwards proves that the knight, pawn and king
    // routines wrote neither variable.
    loopI = 77;
    loopJ = 77;
    MarkTargets(4, 4, Board[4][4]);
    EXPECT_EQ(loopI, c.loopI) << c.pieces;
    EXPECT_EQ(loopJ, c.loopJ) << c.pieces;
  }
}

}  // namespace
