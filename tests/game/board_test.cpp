// The piece pictures and the board on the screen: loading, drawing, the cursor frame, the
// set-up and the new-game command.
#include "game/board.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <vector>

#include "devices/mouse.h"
#include "game/board_layout.h"
#include "game/play.h"
#include "game/state.h"
#include "platform/pc/graph.h"
#include "platform/pc/mouse_driver.h"
#include "platform/pc/vga.h"
#include "screen/status_line.h"
#include "tests/game/game_fixture.h"
#include "tests/game/position.h"

namespace {

using BoardTest = GameTest;

// Returns a copy, so a comparison or a later load cannot disturb what was read.
std::vector<uint8_t> Store() {
  return std::vector<uint8_t>(PieceImages, PieceImages + kPieceImageBytes);
}

TEST_F(BoardTest, LoaderUnpacksTwoPixelsAByteAfterTheHeader) { EXPECT_EQ(Store(), TestPictures()); }

TEST_F(BoardTest, ShortFileLeavesTheMissingPixelsTransparent) {
  // With 100 packed bytes, pixels 0 to 199 come from the file and the rest must be 3, the
  // transparent colour. With none, the file is a bare header and the whole store must be 3.
  for (std::size_t packed : {std::size_t{100}, std::size_t{0}}) {
    WritePieceFile(dir / "short.pie", packed);
    // 0xAA is neither a colour nor 3, so a pixel the loader fails to write is noticed.
    std::fill(PieceImages, PieceImages + kPieceImageBytes, 0xAA);
    LoadPieceImages("short.pie", PieceImages);
    const std::vector<uint8_t> store = Store();
    for (std::size_t p = 0; p < store.size(); ++p) {
      const uint8_t want = p < 2 * packed ? TestPictures()[p] : 3;
      ASSERT_EQ(store[p], want) << packed << " bytes, pixel " << p;
    }
  }
  // Shorter than the header itself.
  std::ofstream(dir / "tiny.pie", std::ios::binary) << "abc";
  LoadPieceImages("tiny.pie", PieceImages);
  EXPECT_TRUE(
      std::all_of(PieceImages, PieceImages + kPieceImageBytes, [](uint8_t v) { return v == 3; }));
}

// The loader must find the file before it touches the store: pictures already loaded survive a
// failed open, unlike with a short file, where the rest turns transparent.
TEST_F(BoardTest, MissingFileChangesNothing) {
  std::fill(PieceImages, PieceImages + kPieceImageBytes, 0xAA);
  LoadPieceImages("absent.pie", PieceImages);
  EXPECT_TRUE(std::all_of(PieceImages, PieceImages + kPieceImageBytes,
                          [](uint8_t v) { return v == 0xAA; }));
}

TEST_F(BoardTest, PictureKeepsTheScreenWhereItIsTransparent) {
  SetFillStyle(SolidFill, 13);
  Bar(100, 100, 200, 200);
  DrawPieceImage(-4, 110, 120);  // black bishop: picture 7
  int transparent = 0;
  for (int i = 0; i < 33; ++i) {
    for (int j = 0; j < 33; ++j) {
      // Pictures follow one another in the store, each 33 x 33 = 1089 pixels, row by row. Picture
      // 7 thus starts at pixel 7623.
      const uint8_t v = TestPictures()[1089 * 7 + 33 * i + j];
      transparent += v == 3;
      ASSERT_EQ(Pixel(110 + j, 120 + i), v == 3 ? 13 : v) << i << ", " << j;
    }
  }
  // Without a transparent pixel in the picture, the checks above would prove nothing about
  // transparency.
  EXPECT_GT(transparent, 0);
  EXPECT_EQ(CountColour(100, 100, 200, 200, 3), 0);
  // Bar includes both corners, hence 101 and not 100. The background left is the area outside the
  // picture plus the pixels seen through it, which holds as long as the picture itself has no
  // colour 13.
  EXPECT_EQ(CountColour(100, 100, 200, 200, 13), 101 * 101 - 33 * 33 + transparent);
}

TEST_F(BoardTest, NoPictureForOtherCodesOrWithoutAStore) {
  SetFillStyle(SolidFill, 13);
  Bar(100, 100, 200, 200);
  // Zero is the empty square; the others lie just outside -6..6 or, like 12 and -13, far enough to
  // index past the pictures if the code were not checked.
  for (int code : {0, 7, -7, 12, -13}) DrawPieceImage(static_cast<int16_t>(code), 110, 120);
  uint8_t* store = PieceImages;
  // Code 5 is a valid piece, so here only the null store can keep it from being drawn. The pointer
  // is put back straight after, before anything else needs the pictures.
  PieceImages = nullptr;
  DrawPieceImage(5, 110, 120);
  PieceImages = store;
  EXPECT_EQ(CountColour(100, 100, 200, 200, 13), 101 * 101);
}

TEST_F(BoardTest, EmptyingACellPaintsItInTheSquaresColour) {
  StartGame();
  // Column plus row decides the colour: a1 gives 2, even and dark (9), and h1 gives 9, odd and
  // light (11). Both cases are needed to show that the erase picks its colour by square.
  PutPiece(1, 1, 0);
  PutPiece(8, 1, 0);
  EXPECT_TRUE(CellShows(1, 1, 0, 9));
  EXPECT_TRUE(CellShows(8, 1, 0, 11));
  EXPECT_TRUE(RingIs(1, 1, 9)) << "only the cell is painted";
  EXPECT_EQ(Board[1][1], 0);
  EXPECT_EQ(Board[8][1], 0);

  PutPiece(1, 1, 5);
  EXPECT_TRUE(CellShows(1, 1, 5, 9));
  EXPECT_EQ(Board[1][1], 5);
  // Taken after the last valid call, so the comparison covers the whole screen and not just this
  // cell.
  const auto pixels = vga.pixels;
  PutPiece(1, 1, 7);
  PutPiece(1, 1, -7);
  EXPECT_EQ(Board[1][1], 5) << "codes outside -6..6 change nothing";
  EXPECT_EQ(vga.pixels, pixels);
}

TEST_F(BoardTest, PieceOverPieceShowsBothThroughTheTransparentPixels) {
  StartGame();  // a white rook stands on a1
  PutPiece(1, 1, -5);
  EXPECT_EQ(Board[1][1], -5);
  // The picture starts 3 pixels inside its 40-pixel square; the strip left around it is the ring
  // that the cursor frame uses.
  const int x = SquareX(1) + 3, y = SquareY(1) + 3;
  for (int i = 0; i < 33; ++i) {
    for (int j = 0; j < 33; ++j) {
      const uint8_t queen = TestPictures()[1089 * 9 + 33 * i + j];
      const uint8_t rook = TestPictures()[1089 * 2 + 33 * i + j];
      // Putting a piece does not clear the cell first. Each pixel is the queen's, else the old
      // rook's, else the dark square's 9. A caller wanting a clean replacement must put 0 first.
      const uint8_t want = queen != 3 ? queen : rook != 3 ? rook : 9;
      ASSERT_EQ(Pixel(x + j, y + i), want);
    }
  }
}

TEST_F(BoardTest, DarkSquaresFromA1) {
  SetFillStyle(SolidFill, LightSquareColour);
  // The light squares come from this fill, as the function under test paints only the dark ones.
  // The panel is 326 pixels wide: eight squares of 40 and a margin of 3 on each side.
  Bar(37, 87, 362, 412);
  DrawDarkSquares();
  for (int16_t c = 1; c <= 8; ++c) {
    for (int16_t r = 1; r <= 8; ++r) {
      const uint8_t want = (c + r) % 2 == 0 ? 9 : 11;
      EXPECT_EQ(SquareColour(c, r), want);
      EXPECT_EQ(CountColour(SquareX(c), SquareY(r), SquareX(c) + 39, SquareY(r) + 39, want), 1600)
          << c << ", " << r;
    }
  }
  EXPECT_EQ(Pixel(38, 88), 11) << "the panel's margin stays light";
}

TEST_F(BoardTest, CursorFrameCoversTheRingOnlyAndHidesThePointerAroundIt) {
  StartGame();
  EXPECT_TRUE(RingIs(5, 2, 12)) << "the set-up's frame on e2";
  EXPECT_TRUE(CellShows(5, 2, 1, 11));
  EraseCursorFrame();
  EXPECT_TRUE(RingIs(5, 2, 11));
  EXPECT_TRUE(CellShows(5, 2, 1, 11)) << "the piece is never touched";
  EXPECT_EQ(mouseDriver.hideCounter, 0) << "the pointer is shown again";

  game.cursorCol = 4;
  game.cursorRow = 4;  // d4, dark
  // Starting from a pointer already hidden shows that the frame restores the counter instead of
  // forcing the pointer visible: it must come back to -1, not 0.
  SetPointerVisible(false);
  DrawCursorFrame(12);
  EXPECT_EQ(mouseDriver.hideCounter, -1) << "hidden and shown in pairs";
  SetPointerVisible(true);
  EXPECT_TRUE(RingIs(4, 4, 12));
  EraseCursorFrame();
  EXPECT_TRUE(RingIs(4, 4, 9));
}

TEST_F(BoardTest, SetUpPutsTheStartingPositionAndKeepsTheLastMove) {
  // These fields get values that a set-up would not choose, so that any reset of them is caught
  // below.
  game.lastMove = "Pe2- e4 ";
  game.selectedPiece = -3;
  game.fromCol = 7;
  game.fromRow = 8;
  game.castlingRook = 2;
  TargetMap[3][3] = 1;
  StartGame();
  // The board from StartGame is compared with the one SetStartPosition makes, so the two ways to
  // set up cannot drift apart.
  const auto board = Board.cells;
  SetStartPosition();
  EXPECT_EQ(board, Board.cells);
  EXPECT_EQ(game.sideToMove, 0);
  EXPECT_EQ(game.moveNumber, 0);
  EXPECT_TRUE(game.undoAvailable);
  EXPECT_FALSE(game.pieceSelected);
  EXPECT_EQ(game.cursorCol, 5);
  EXPECT_EQ(game.cursorRow, 2);
  for (int c = 1; c <= 8; ++c) {
    // The map is 0 on the four rows where pieces start, meaning not moved, and 1 on the empty rows
    // 3 to 6.
    for (int r = 1; r <= 8; ++r) EXPECT_EQ(MovedMap[c][r], (r >= 3 && r <= 6) ? 1 : 0);
  }
  EXPECT_EQ(game.lastMove, "Pe2- e4 ");
  EXPECT_EQ(game.selectedPiece, -3);
  EXPECT_EQ(game.fromCol, 7);
  EXPECT_EQ(game.fromRow, 8);
  EXPECT_EQ(game.castlingRook, 2);
  EXPECT_EQ(TargetMap[3][3], 1);
  EXPECT_TRUE(CellShows(5, 8, -6, 11));
  EXPECT_TRUE(CellShows(4, 1, 5, 11));
  EXPECT_EQ(statusLineText, "Comienza partida, juegan las blancas");
}

TEST_F(BoardTest, NewGameErasesOnlyThePiecesOffTheirStartingSquares) {
  StartGame();
  // Leaves e2 empty but marked as moved, and e4 occupied: the new game has to treat these two
  // differently from the untouched b1.
  Move("e2", "e4");
  // Marks where the pawn's and the knight's pictures are transparent: a redraw of those
  // pieces keeps them, an erase would not.
  const int e2x = SquareX(5) + 3, e2y = SquareY(2) + 3;
  const int b1x = SquareX(2) + 3, b1y = SquareY(1) + 3;
  vga.pixels[e2y * kScreenWidth + e2x] = 13;  // picture pixel (0, 0) is transparent
  vga.pixels[b1y * kScreenWidth + b1x] = 13;
  // Fills the move list with a colour it would not have when empty, so the later count of colour 7
  // proves it was repainted.
  SetFillStyle(SolidFill, 5);
  Bar(420, 175, 590, 340);

  NewGameCommand();
  EXPECT_TRUE(CellShows(5, 4, 0, 11)) << "e4 erased";
  EXPECT_EQ(Pixel(e2x, e2y), 13) << "e2 (moved, empty) not erased";
  EXPECT_EQ(Pixel(b1x, b1y), 13) << "b1 (unmoved) not erased";
  EXPECT_TRUE(RingIs(5, 4, 11)) << "the cursor frame left e4";
  EXPECT_TRUE(RingIs(5, 2, 12));
  EXPECT_EQ(CountColour(420, 175, 590, 340, 7), 171 * 166) << "the move list emptied";
  EXPECT_EQ(Board[5][4], 0);
  EXPECT_EQ(Board[5][2], 1);
  EXPECT_EQ(game.sideToMove, 0);
  // The text of the last move outlives the new game, just as it outlives the set-up.
  EXPECT_EQ(game.lastMove, "Pe2- e4 ");
  EXPECT_EQ(mouseDriver.hideCounter, 0);
}

TEST_F(BoardTest, NewGameWhileAPieceIsPickedUpLeavesNoGreenSquare) {
  StartGame();
  // Picks up the piece under the cursor, which the set-up has placed on e2.
  SelectPiece();  // the pawn on e2, its square light green
  ASSERT_TRUE(game.pieceSelected);
  NewGameCommand();
  EXPECT_FALSE(game.pieceSelected);
  EXPECT_TRUE(CellShows(5, 2, 1, 11)) << "the pawn back on its own square's colour";
  // Counts over the full 40 x 40 square, ring included, since the green of a picked-up piece could
  // otherwise linger outside the cell.
  EXPECT_EQ(CountColour(200, 330, 239, 369, 10), 0) << "no green left on e2";
}

}  // namespace
