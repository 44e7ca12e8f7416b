// The piece pictures, the board on the screen, the square cursor, the set-up and new game.
#include "game/board.h"

#include <array>
#include <cstring>

#include "common/helpers.h"
#include "devices/mouse.h"
#include "game/board_layout.h"
#include "platform/dos.h"
#include "platform/graph.h"
#include "screen/main_screen.h"
#include "screen/messages.h"
#include "screen/status_line.h"

namespace {

constexpr uint32_t kHeaderBytes = 11;
constexpr uint32_t kPackedBytes = 6535;  // two pixels a byte
constexpr int kPictureSide = 33;
constexpr int kPictureBytes = kPictureSide * kPictureSide;
constexpr uint8_t kTransparent = 3;

// Picture 2(code - 1) for a white piece, 2|code| - 1 for a black one; -1 for no picture.
int PictureIndex(int code) {
  if (code >= Pawn && code <= King) return 2 * (code - 1);
  if (code <= -Pawn && code >= -King) return -2 * code - 1;
  return -1;
}

}  // namespace

// A missing file is no error. A short one is no error either: the bytes it does not supply
// unpack to colour 3, so the missing part of a picture shows the square beneath it.
void LoadPieceImages(std::string_view name, uint8_t* store) {
  if (!FileExists(name)) return;
  DosFile file;
  OpenForReading(file, name);
  SeekTo(file, kHeaderBytes);
  std::array<uint8_t, kPackedBytes> packed;
  packed.fill(kTransparent << 4 | kTransparent);
  ReadBytes(file, packed.data(), kPackedBytes);
  std::array<uint8_t, kPieceImageBytes> pixels{};
  for (uint32_t n = 0; n < kPackedBytes; ++n) {
    pixels[2 * n] = packed[n] >> 4;
    // The last byte's low half would be pixel 13069, beyond the store.
    if (2 * n + 1 < pixels.size()) pixels[2 * n + 1] = packed[n] & 0x0F;
  }
  std::memcpy(store, pixels.data(), pixels.size());
  CloseFile(file);
}

// Colour 3 is transparent: the screen keeps what was there.
void DrawPieceImage(int16_t code, int x, int y) {
  const int k = PictureIndex(code);
  if (k < 0 || PieceImages == nullptr) return;
  const uint8_t* picture = PieceImages + kPictureBytes * k;
  for (int i = 0; i < kPictureSide; ++i) {
    for (int j = 0; j < kPictureSide; ++j) {
      const uint8_t v = picture[kPictureSide * i + j];
      if (v != kTransparent) PutPixel(x + j, y + i, v);
    }
  }
}

// Code 0 empties the square's piece cell; a piece is drawn over whatever the cell shows.
void PutPiece(int16_t column, int16_t row, int16_t code) {
  if (column < 1 || column > 8 || row < 1 || row > 8) return;
  const int x0 = SquareLeft(column);
  const int y0 = SquareTop(row);
  if (code == 0) {
    SetFillStyle(SolidFill, SquareColour(column, row));
    Bar(x0 + 3, y0 + 3, x0 + 36, y0 + 36);
    Board[column][row] = 0;
  } else if (code >= -King && code <= King) {
    DrawPieceImage(code, x0 + 3, y0 + 3);
    Board[column][row] = static_cast<PieceCode>(code);
  }
}

// The thick outline covers the square's outer ring only, never the piece cell.
void DrawCursorFrame(uint8_t colour) {
  const int x0 = SquareLeft(game.cursorCol);
  const int y0 = SquareTop(game.cursorRow);
  SetColor(colour);
  SetLineStyle(SolidLn, 0, ThickWidth);
  SetPointerVisible(false);
  Rectangle(x0 + 1, y0 + 1, x0 + 38, y0 + 38);
  SetPointerVisible(true);
}

void EraseCursorFrame() { DrawCursorFrame(SquareColour(game.cursorCol, game.cursorRow)); }

// a1 is dark, h1 light.
uint8_t SquareColour(int16_t column, int16_t row) {
  return (column + row) % 2 != 0 ? LightSquareColour : DarkSquareColour;
}

// loopI runs over the columns, loopJ over the rows from the top.
void DrawDarkSquares() {
  for (loopI = 0; loopI <= 7; ++loopI) {
    for (loopJ = 0; loopJ <= 7; ++loopJ) {
      SetFillStyle(SolidFill, DarkSquareColour);
      if ((loopI + loopJ) % 2 != 0) {
        const int x0 = SquareLeft(loopI + 1), y0 = SquareTop(8 - loopJ);
        Bar(x0, y0, x0 + SquareSide - 1, y0 + SquareSide - 1);
      }
    }
  }
}

// Draws the pieces without emptying their cells: the squares of rows 1, 2, 7 and 8 must be
// empty on the screen or show the very piece drawn there. lastMove, statusText, selectedPiece,
// the from-square, castlingRook and TargetMap are left as they are.
void SetUpNewGame() {
  game.sideToMove = 0;
  game.moveNumber = 0;
  game.inCheck = false;
  game.checkmate = false;
  Board.cells.fill(0);
  SetPointerVisible(false);
  // Black's back row, the pawns, then White's back row.
  constexpr int16_t kSetUpRows[4] = {8, 2, 7, 1};
  for (const int16_t row : kSetUpRows) {
    for (loopI = 1; loopI <= 8; ++loopI) PutPiece(loopI, row, StartingPiece(loopI, row));
  }
  SetPointerVisible(true);
  game.cursorCol = 5;
  game.cursorRow = 2;
  DrawCursorFrame(CursorColour);
  game.pieceSelected = false;
  for (loopI = 1; loopI <= 8; ++loopI) {
    for (loopJ = 1; loopJ <= 8; ++loopJ) {
      MovedMap[loopI][loopJ] = (loopJ >= 3 && loopJ <= 6) ? 1 : 0;
    }
  }
  game.castledShort = false;
  game.castledLong = false;
  game.undoAvailable = true;
  DrawTurnLine();
  SetStatusText("Comienza partida, juegan las blancas");
}

// Every piece off its starting square is erased; one still on it (marked 0) is drawn over by
// the set-up with the same picture. A castled rook's home stays marked 0, so a piece that later
// comes to stand there unmarked is told apart by its code and erased as well.
namespace {

// A piece picked up when the new game starts loses its light-green square: the set-up draws
// the pieces of their starting squares over what is there, and the green would show through.
void ClearSelectionHighlight() {
  if (!game.pieceSelected) return;
  const int x0 = SquareLeft(game.fromCol), y0 = SquareTop(game.fromRow);
  SetFillStyle(SolidFill, SquareColour(game.fromCol, game.fromRow));
  Bar(x0 + 1, y0 + 1, x0 + 38, y0 + 38);
}

}  // namespace

void NewGameCommand() {
  SetPointerVisible(false);
  ClearSelectionHighlight();
  SetFillStyle(SolidFill, 7);
  Bar(420, 175, 590, 340);
  for (loopI = 1; loopI <= 8; ++loopI) {
    for (loopJ = 1; loopJ <= 8; ++loopJ) {
      if (Board[loopI][loopJ] != 0 &&
          (MovedMap[loopI][loopJ] != 0 || Board[loopI][loopJ] != StartingPiece(loopI, loopJ)))
        PutPiece(loopI, loopJ, 0);
    }
  }
  SetPointerVisible(true);
  EraseCursorFrame();
  SetUpNewGame();
  ShowTurnMessage();
}
