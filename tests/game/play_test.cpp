// The two choices of a move on the headless host: selecting, cancelling, refusing and
// committing, with the texts, tones and state each leaves.
#include "game/play.h"

#include <gtest/gtest.h>

#include "game/board.h"
#include "game/check.h"
#include "game/moves.h"
#include "game/notation.h"
#include "game/state.h"
#include "platform/pc/keyboard.h"
#include "screen/status_line.h"
#include "tests/game/game_fixture.h"
#include "tests/game/position.h"

namespace {

using PlayTest = GameTest;

// 0x82 is the accented e in the PC's character set. A hex escape takes in every hex digit that
// follows, and the n after it ends it; a letter from a to f there would be absorbed.
constexpr const char* kRefusalEnd = " no permitido...,int\x82ntelo de nuevo.";  // inténtelo

// An empty square and an enemy piece get the same answer: the short low tone, with nothing
// selected. The tones of the setup are discarded first so that they can't mix in.
TEST_F(PlayTest, FirstChoiceWithoutOwnPieceOnlyBeeps) {
  StartGame();
  NewTones();
  for (const char* square : {"e4", "e7"}) {
    Choose(square);
    EXPECT_EQ(NewTones(), "100/40") << square;
    EXPECT_FALSE(game.pieceSelected);
    EXPECT_EQ(game.selectedPiece, 0);
  }
}

TEST_F(PlayTest, SelectingHighlightsThePieceAndMarksItsTargets) {
  StartGame();
  Choose("g1");
  EXPECT_TRUE(game.pieceSelected);
  EXPECT_EQ(game.selectedPiece, 3);
  EXPECT_EQ(game.fromCol, 7);
  EXPECT_EQ(game.fromRow, 1);
  EXPECT_EQ(MarkedSquares(), "f3 h3");
  EXPECT_TRUE(CellShows(7, 1, 3, 10)) << "the knight on light green";
}

// Cancelling clears selectedPiece as well as the flag and repaints the square in its own colour,
// 9, because 7 + 1 is even. The turn does not pass.
TEST_F(PlayTest, ChoosingTheSameSquareAgainCancels) {
  StartGame();
  Choose("g1");
  Choose("g1");
  EXPECT_FALSE(game.pieceSelected);
  EXPECT_EQ(game.selectedPiece, 0);
  EXPECT_TRUE(CellShows(7, 1, 3, 9)) << "the green is gone";
  EXPECT_TRUE(RingIs(7, 1, 12));
  EXPECT_EQ(Board[7][1], 3);
  EXPECT_EQ(game.sideToMove, 0);
}

// A refusal moves the cursor back to the piece's square before Choose draws the frame again. That
// is why e2 has the ring in colour 12 and e5 shows its plain 9.
TEST_F(PlayTest, UnreachableTargetIsRefusedAndThePieceStaysSelected) {
  StartGame();
  Choose("e2");
  NewTones();
  Choose("e5");
  EXPECT_EQ(NewTones(), "400/80");
  EXPECT_EQ(statusLineText, std::string("Movimiento bPeon e2-e5") + kRefusalEnd);
  EXPECT_TRUE(game.pieceSelected);
  EXPECT_EQ(game.cursorCol, 5);
  EXPECT_EQ(game.cursorRow, 2);
  EXPECT_TRUE(RingIs(5, 5, 9)) << "the frame on the refused square is rubbed out";
  EXPECT_TRUE(RingIs(5, 2, 12));
  EXPECT_EQ(Board[5][2], 1);
  EXPECT_EQ(Board[5][5], 0);
}

// d3 is within the bishop's reach, but leaving e2 opens the column between the rook on e8 and the
// king on e1. The board must come out exactly as it was, whatever was tried on it to find that
// out.
TEST_F(PlayTest, PinnedPieceCannotLeaveTheLine) {
  StartPosition("Ke1 Be2 re8 ka8", 0);
  const auto board = Board.cells;
  Choose("e2");
  Choose("d3");
  EXPECT_TRUE(game.pieceSelected);
  EXPECT_EQ(Board.cells, board);
  EXPECT_FALSE(game.inCheck);
  EXPECT_EQ(game.sideToMove, 0);
}

TEST_F(PlayTest, RefusalInCheckKeepsTheCheckMessage) {
  StartPosition("Ke1 Pa2 re8 ka8", 0);
  // StartPosition doesn't work out check, so the flag and its message are set by hand. With the
  // flag up, a refusal sounds its tone but keeps the message instead of writing the usual refusal
  // text.
  game.inCheck = true;
  SetStatusText("JAQUE... nTorre e7-e8, juegan las blancas.");
  Choose("a2");
  NewTones();
  Choose("a3");  // leaves the king in check
  EXPECT_EQ(NewTones(), "400/80");
  EXPECT_EQ(statusLineText, "JAQUE... nTorre e7-e8, juegan las blancas.");
  EXPECT_TRUE(game.inCheck);
  EXPECT_EQ(game.cursorCol, 1);
  EXPECT_EQ(game.cursorRow, 2);
}

TEST_F(PlayTest, OrdinaryMovesPassTheTurnAndCountPairs) {
  StartGame();
  Move("e2", "e4");
  EXPECT_EQ(statusLineText, "Movimiento bPeon e2-e4, juegan las negras.");
  EXPECT_EQ(game.lastMove, "Pe2- e4 ");
  EXPECT_EQ(game.sideToMove, 1);
  EXPECT_EQ(game.moveNumber, 0);
  EXPECT_EQ(MovedMap[5][2], 1);
  EXPECT_FALSE(game.pieceSelected);
  EXPECT_TRUE(game.undoAvailable);
  // After a completed move selectedPiece still holds the piece that moved, while cancelling resets
  // it to 0. Only pieceSelected tells whether a choice is open.
  EXPECT_EQ(game.selectedPiece, 1);
  EXPECT_EQ(game.cursorCol, 5);
  EXPECT_EQ(game.cursorRow, 4);
  EXPECT_TRUE(CellShows(5, 2, 0, 11));
  EXPECT_TRUE(CellShows(5, 4, 1, 11));
  Move("g8", "f6");
  EXPECT_EQ(statusLineText, "Movimiento nCaballo g8-f6, juegan las blancas.");
  EXPECT_EQ(game.lastMove, "Cg8- f6 ");
  EXPECT_EQ(game.sideToMove, 0);
  EXPECT_EQ(game.moveNumber, 1);
}

TEST_F(PlayTest, CaptureMarksTheTakenPiecesSquare) {
  StartPosition("Ke1 Bc4 ke8 nf7", 0);
  // Cleared first because StartPosition marks every square as moved; otherwise the 1 expected
  // below would be there without the capture.
  SetMoved("f7", 0);
  Move("c4", "f7");
  EXPECT_EQ(game.lastMove, "Ac4-Cf7 ");
  EXPECT_EQ(MovedMap[6][7], 1);
  EXPECT_EQ(Board[6][7], 4);
  EXPECT_TRUE(CellShows(6, 7, 4, 11)) << "the knight's picture is gone";
}

// Castling marks only the king's square as moved and leaves the rook's at 0. Both kings start in
// column 5, so only the row is read from the case's text.
TEST_F(PlayTest, CastlingCarriesTheRookAcross) {
  const struct {
    const char* pieces;  // the king's and the rook's squares are unmoved
    Side side;
    const char *from, *to;
    const char *rookFrom, *rookTo;
    const char* text;
    const char* status;
  } cases[] = {
      {"Ke1 Rh1 ke8", 0, "e1", "g1", "h1", "f1", "0-0",
       "Movimiento bRey e1-g1, juegan las negras."},
      {"Ke1 ke8 ra8", 1, "e8", "c8", "a8", "d8", "0-0-0",
       "Movimiento nRey e8-c8, juegan las blancas."},
  };
  for (const auto& c : cases) {
    StartPosition(c.pieces, c.side);
    SetMoved(c.from, 0);
    SetMoved(c.rookFrom, 0);
    const PieceCode rook = static_cast<PieceCode>(PieceAt(c.rookFrom));
    Move(c.from, c.to);
    EXPECT_EQ(game.lastMove, c.text);
    EXPECT_EQ(statusLineText, c.status);
    EXPECT_EQ(PieceAt(c.rookFrom), 0);
    EXPECT_EQ(PieceAt(c.rookTo), rook);
    EXPECT_EQ(game.castlingRook, rook);
    EXPECT_EQ(game.castledShort, std::string_view(c.text) == "0-0");
    EXPECT_EQ(game.castledLong, std::string_view(c.text) == "0-0-0");
    EXPECT_EQ(MovedMap[5][c.from[1] - '0'], 1);
    EXPECT_EQ(MovedMap[c.rookFrom[0] - 'a' + 1][c.rookFrom[1] - '0'], 0) << "the rook's square";
  }
}

// The keys wait in the queue for the dialog that opens inside Move. Three steps right and Enter
// choose the queen, which replaces the pawn in selectedPiece, so the move text starts with D and
// the status line says Dama.
TEST_F(PlayTest, PromotionAsksBeforeDrawingAndMovesTheChosenPiece) {
  StartPosition("Pe7 Ke1 ka1", 0);
  for (int i = 0; i < 3; ++i) QueueKey(scan::Right);
  QueueKey(scan::Enter, 13);
  Move("e7", "e8");
  EXPECT_EQ(Board[5][8], 5);
  EXPECT_EQ(Board[5][7], 0);
  EXPECT_EQ(game.selectedPiece, 5);
  EXPECT_EQ(game.lastMove, "De7- e8 ");
  EXPECT_EQ(statusLineText, "Movimiento bDama e7-e8, juegan las negras.");
  EXPECT_TRUE(CellShows(5, 8, 5, 11));
}

// The queen on h4 reaches e1 through g3 and f2. It is no mate, because White can still put the
// g-pawn on g3 or step to e2, which the e-pawn has left.
TEST_F(PlayTest, CheckIsAnnouncedWithTwoTones) {
  StartGame();
  Move("f2", "f3");
  Move("e7", "e5");
  Move("e2", "e4");
  NewTones();
  Move("d8", "h4");
  EXPECT_TRUE(game.inCheck);
  EXPECT_FALSE(game.checkmate);
  EXPECT_EQ(statusLineText, "JAQUE... nDama d8-h4, juegan las blancas.");
  EXPECT_EQ(NewTones(), "1500/300 1200/300");
}

// With the g-pawn already on g4, nothing can block on g3, and the e-pawn still fills e2.
TEST_F(PlayTest, MateIsAnnouncedWithTheFanfare) {
  StartGame();
  Move("f2", "f3");
  Move("e7", "e5");
  Move("g2", "g4");
  NewTones();
  Move("d8", "h4");
  EXPECT_TRUE(game.checkmate);
  EXPECT_EQ(statusLineText, "JAQUE MATE, ganan las negras.");
  std::string fanfare;
  // Twenty tones, from 575 down to 100 in steps of 25, each 30 long. The space after the last one
  // separates it from the closing 400/80.
  for (int f = 575; f >= 100; f -= 25) fanfare += std::to_string(f) + "/30 ";
  EXPECT_EQ(NewTones(), fanfare + "400/80");
  // The mated side may still pick up a piece, but nothing it tries passes.
  Move("e1", "f2");
  // Picking up the king is silent, so the single tone belongs to the refused step to f2, which
  // lies on the queen's line.
  EXPECT_EQ(NewTones(), "400/80");
  EXPECT_EQ(game.sideToMove, 0);
}

// With the queen on g6 and the king on f7, Black's king has no free square but isn't attacked
// either. The game simply passes the turn, and Black's attempts are then refused one by one.
TEST_F(PlayTest, StalemateIsNeverAnnounced) {
  StartPosition("kh8 Qg5 Kf7", 0);
  Move("g5", "g6");
  EXPECT_FALSE(game.inCheck);
  EXPECT_FALSE(game.checkmate);
  EXPECT_EQ(statusLineText, "Movimiento bDama g5-g6, juegan las negras.");
  NewTones();
  Move("h8", "h7");
  EXPECT_EQ(NewTones(), "400/80") << "every move of the stalemated side is refused";
  EXPECT_EQ(Board[8][8], -6);
}

// MarkTargets does mark squares beside the enemy king, so the refusal comes from the attack check
// made when the target is chosen.
TEST_F(PlayTest, KingCannotStepNextToTheOtherKing) {
  StartPosition("Ke4 kg5", 0);
  Move("e4", "f5");
  EXPECT_EQ(Board[5][4], 6);
  EXPECT_EQ(game.sideToMove, 0);
}

// Only the king's final square is tested. The rook on f8 attacks f1, which the king merely
// crosses, and castling passes; from g8 it attacks g1, and the king stays on e1, still selected.
TEST_F(PlayTest, CastlingAcrossAnAttackedSquareIsAllowedButNotIntoCheck) {
  StartPosition("Ke1 Rh1 ka8 rf8", 0);
  SetMoved("e1", 0);
  SetMoved("h1", 0);
  Move("e1", "g1");
  EXPECT_EQ(game.lastMove, "0-0") << "f1 is attacked, only g1 counts";

  StartPosition("Ke1 Rh1 ka8 rg8", 0);
  SetMoved("e1", 0);
  SetMoved("h1", 0);
  Move("e1", "g1");
  EXPECT_EQ(Board[5][1], 6) << "g1 is attacked";
  EXPECT_TRUE(game.pieceSelected);
}

}  // namespace
