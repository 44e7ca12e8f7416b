// The move description, the letters of the move text, and the take-back of the last move.
#include "game/notation.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "game/board.h"
#include "game/moves.h"
#include "game/state.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/vga.h"
#include "screen/status_line.h"
#include "tests/game/game_fixture.h"
#include "tests/game/position.h"

namespace {

// The target is taken from the cursor, not from a field of its own, and the sign of selectedPiece
// picks the leading b or n: -3 from (7, 8) to (6, 6) reads "nCaballo g8-f6".
TEST(MoveDescription, NameBlankFromDashTo) {
  const struct {
    PieceCode piece;
    int16_t fromCol, fromRow, toCol, toRow;
    const char* text;
  } cases[] = {
      {-3, 7, 8, 6, 6, "nCaballo g8-f6"},
      {1, 5, 2, 5, 4, "bPeon e2-e4"},
      {6, 5, 1, 7, 1, "bRey e1-g1"},
      {-5, 8, 4, 5, 1, "nDama h4-e1"},
  };
  for (const auto& c : cases) {
    game.selectedPiece = c.piece;
    game.fromCol = c.fromCol;
    game.fromRow = c.fromRow;
    game.cursorCol = c.toCol;
    game.cursorRow = c.toRow;
    EXPECT_EQ(MoveDescription(), c.text);
  }
  // These plain tests have no fixture to reset the global game, so each puts the defaults back
  // itself.
  game = GameState{};
}

// The position in "PTCADR" gives the kind: 'C' at index 2 is 3 times the sign of the side to move.
// Small letters, English initials and the null character give 0.
TEST(LetterToPieceCode, CapitalsOnlyInTheColourOfTheSideToMove) {
  const std::string letters = "PTCADR";
  for (Side side : {Side{0}, Side{1}}) {
    game.sideToMove = side;
    for (std::size_t i = 0; i < letters.size(); ++i) {
      EXPECT_EQ(LetterToPieceCode(letters[i]), static_cast<int>(i + 1) * SideSign[side]);
    }
    for (char other : {' ', 'p', 'd', 'K', 'Q', 'x', '\0'}) EXPECT_EQ(LetterToPieceCode(other), 0);
  }
  game = GameState{};
}

// The moving piece's letter comes from selectedPiece, the taken one's from the board: c4 to f7
// finds the knight there and gives "Ac4-Cf7 ", while an empty e4 leaves a blank. So the text must
// be composed before the board changes. A castling flag replaces the squares altogether.
TEST(ComposeLastMove, ThreeForms) {
  SetPosition("Bc4 nf7 pb2 Ra1");
  const struct {
    bool castledShort, castledLong;
    PieceCode piece;
    int16_t fromCol, fromRow, toCol, toRow;
    const char* text;
  } cases[] = {
      {true, false, 6, 5, 1, 7, 1, "0-0"},        {false, true, -6, 5, 8, 3, 8, "0-0-0"},
      {false, false, 1, 5, 2, 5, 4, "Pe2- e4 "},  {false, false, 4, 3, 4, 6, 7, "Ac4-Cf7 "},
      {false, false, -5, 2, 2, 1, 1, "Db2-Ta1 "},  // a pawn taking and becoming a queen
  };
  for (const auto& c : cases) {
    game.castledShort = c.castledShort;
    game.castledLong = c.castledLong;
    game.selectedPiece = c.piece;
    game.fromCol = c.fromCol;
    game.fromRow = c.fromRow;
    game.cursorCol = c.toCol;
    game.cursorRow = c.toRow;
    ComposeLastMove();
    EXPECT_EQ(game.lastMove, c.text);
  }
  game = GameState{};
}

class UndoTest : public GameTest {
 protected:
  // Everything a refused undo must leave as it was.
  auto Snapshot() {
    return std::make_tuple(Board.cells, MovedMap.cells, TargetMap.cells, vga.pixels,
                           game.selectedPiece, game.fromCol, game.fromRow, game.cursorCol,
                           game.cursorRow, game.sideToMove, game.moveNumber, game.pieceSelected,
                           game.undoAvailable, game.checkmate, statusLineText.Str());
  }
  // Earlier tones are discarded first, so "400/80" is the refusal's own. A failed comparison says
  // only that something changed, not which part.
  void ExpectRefused() {
    const auto before = Snapshot();
    NewTones();
    UndoLastMove();
    EXPECT_EQ(NewTones(), "400/80");
    EXPECT_TRUE(Snapshot() == before);
  }
};

TEST_F(UndoTest, RefusedAtTheStartAfterANewGameAndWhileAPieceIsSelected) {
  StartGame();
  ExpectRefused();
  Move("e2", "e4");
  // The move just made could be undone; starting a new game has to withdraw that.
  NewGameCommand();
  ExpectRefused();
  Choose("d2");
  ExpectRefused();
  EXPECT_TRUE(game.pieceSelected);
}

TEST_F(UndoTest, WhitesFirstMoveTakenBack) {
  StartGame();
  Move("e2", "e4");
  UndoLastMove();
  EXPECT_EQ(Board[5][2], 1);
  EXPECT_EQ(Board[5][4], 0);
  // Squares whose column and row add up to an odd number have background 11, the others 9. Here e2
  // gives 5 + 2 = 7.
  EXPECT_TRUE(CellShows(5, 2, 1, 11));
  EXPECT_TRUE(CellShows(5, 4, 0, 11));
  EXPECT_EQ(game.sideToMove, 0);
  EXPECT_EQ(game.moveNumber, 0);
  EXPECT_EQ(game.cursorCol, 5);
  EXPECT_EQ(game.cursorRow, 2);
  EXPECT_TRUE(RingIs(5, 2, 12));
  EXPECT_TRUE(RingIs(5, 4, 11));
  EXPECT_FALSE(game.undoAvailable);
  // Undo restores the board, the turn and the cursor, but leaves the from-square's moved mark, the
  // move text and the status line as the move set them.
  EXPECT_EQ(MovedMap[5][2], 1) << "the from-square stays marked";
  EXPECT_EQ(game.lastMove, "Pe2- e4 ");
  EXPECT_EQ(statusLineText, "Movimiento bPeon e2-e4, juegan las negras.");
  ClearTargets();
  MarkTargets(5, 2, 1);
  EXPECT_EQ(MarkedSquares(), "e3 e4") << "the two-step depends on the row only";
}

// moveNumber rises only after Black's reply. Taking that reply back lowers it from 1 to 0 and
// leaves Black to move.
TEST_F(UndoTest, BlacksReplyTakenBackCountsThePairDown) {
  StartGame();
  Move("e2", "e4");
  Move("g8", "f6");
  ASSERT_EQ(game.moveNumber, 1);
  UndoLastMove();
  EXPECT_EQ(game.sideToMove, 1);
  EXPECT_EQ(game.moveNumber, 0);
  EXPECT_EQ(Board[7][8], -3);
  EXPECT_EQ(Board[6][6], 0);
  EXPECT_EQ(game.cursorCol, 7);
  EXPECT_EQ(game.cursorRow, 8);
}

TEST_F(UndoTest, CapturedPieceComesBackInTheLosersColour) {
  StartPosition("Ke1 Bc4 ke8 nf7", 0);
  Move("c4", "f7");
  UndoLastMove();
  EXPECT_EQ(Board[6][7], -3);
  EXPECT_EQ(Board[3][4], 4);
  EXPECT_TRUE(CellShows(6, 7, -3, 11));
  EXPECT_TRUE(CellShows(3, 4, 4, 11));
  EXPECT_EQ(MovedMap[6][7], 1) << "the capture's mark stays";
}

TEST_F(UndoTest, CastlingTakenBackGivesTheRightBack) {
  const struct {
    const char* pieces;
    Side side;
    const char *king, *to, *rookHome, *rookNow;
    const char* emptied[2];
  } cases[] = {
      {"Ke1 Rh1 ke8", 0, "e1", "g1", "h1", "f1", {"f1", "g1"}},
      {"Ke1 ke8 ra8", 1, "e8", "c8", "a8", "d8", {"c8", "d8"}},
  };
  for (const auto& c : cases) {
    StartPosition(c.pieces, c.side);
    // StartPosition marks every square as moved, and without these two zeros the castling target
    // would not be marked and the move would be refused.
    SetMoved(c.king, 0);
    SetMoved(c.rookHome, 0);
    // Both codes are read now because castling empties the two squares.
    const int king = PieceAt(c.king), rook = PieceAt(c.rookHome);
    Move(c.king, c.to);
    ASSERT_EQ(PieceAt(c.rookNow), rook);
    UndoLastMove();
    EXPECT_EQ(PieceAt(c.king), king);
    EXPECT_EQ(PieceAt(c.rookHome), rook);
    for (const char* sq : c.emptied) EXPECT_EQ(PieceAt(sq), 0) << sq;
    // Unlike an ordinary undo, taking back castling clears the king's moved mark, which is what
    // allows the target to be marked again below.
    EXPECT_EQ(MovedMap[5][c.king[1] - '0'], 0);
    EXPECT_EQ(game.sideToMove, c.side);
    EXPECT_EQ(game.cursorCol, 5);
    EXPECT_EQ(game.cursorRow, c.king[1] - '0');
    ClearTargets();
    MarkTargets(5, static_cast<int16_t>(c.king[1] - '0'), static_cast<int16_t>(king));
    EXPECT_NE(MarkedSquares().find(c.to), std::string::npos) << "castling is allowed again";
  }
}

// The rook returns to h1, but the square stays marked as moved, so g1 is missing from the king's
// targets.
TEST_F(UndoTest, RookMoveTakenBackLosesTheCastlingRight) {
  StartPosition("Ke1 Rh1 ke8", 0);
  SetMoved("e1", 0);
  SetMoved("h1", 0);
  Move("h1", "h2");
  UndoLastMove();
  EXPECT_EQ(Board[8][1], 2);
  ClearTargets();
  MarkTargets(5, 1, 6);
  EXPECT_EQ(MarkedSquares(), "d1 d2 e2 f1 f2");
}

// Undo carries back whatever stands on the target square. The pawn became a queen there, so e7
// receives code 5 and not 1.
TEST_F(UndoTest, PromotionTakenBackLeavesThePromotedPiece) {
  StartPosition("Pe7 Ke1 ka1", 0);
  // The dialog opens inside Move, which doesn't return until it is answered, so the keys must be
  // queued beforehand.
  QueueKey(scan::Left);
  QueueKey(scan::Enter, 13);
  Move("e7", "e8");
  ASSERT_EQ(Board[5][8], 5);
  UndoLastMove();
  EXPECT_EQ(Board[5][7], 5);
  EXPECT_EQ(Board[5][8], 0);
  EXPECT_TRUE(CellShows(5, 7, 5, 9));
}

TEST_F(UndoTest, MatingMoveTakenBack) {
  StartGame();
  Move("f2", "f3");
  Move("e7", "e5");
  Move("g2", "g4");
  Move("d8", "h4");
  // Without a mate here, the later check that the flag was cleared would prove nothing.
  ASSERT_TRUE(game.checkmate);
  UndoLastMove();
  EXPECT_FALSE(game.checkmate);
  EXPECT_TRUE(game.inCheck) << "not recomputed";
  EXPECT_EQ(game.sideToMove, 1);
  EXPECT_EQ(Board[4][8], -5);
  Move("d8", "h4");
  EXPECT_TRUE(game.checkmate) << "the side that mated may mate again";
}

TEST_F(UndoTest, MoveCountWrapsAfter256Pairs) {
  StartGame();
  Move("e2", "e4");
  // Set after White's move, since only Black's reply adds to the count: 255 + 1 wraps to 0. Count
  // and side then equal those before the first move, and undo is refused although a reply has just
  // been played.
  game.moveNumber = 255;
  Move("e7", "e5");
  EXPECT_EQ(game.moveNumber, 0);
  EXPECT_EQ(game.sideToMove, 0);
  ExpectRefused();
}

}  // namespace
