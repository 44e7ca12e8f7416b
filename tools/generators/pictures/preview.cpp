// Renders the built picture files the way the game puts them on its screen, into PNG files
// for a person to judge:
//   quadrivo_picture_preview DIST_FOLDER OUTPUT_FOLDER
// The files are read as the game reads them (piece nibbles, bitmap rows from offset 118
// bottom-up, the colour map, the transparent colour, half size for a 32-wide title icon,
// the greys exchanged for the about box's picture) onto a 640 x 480 screen of colour
// indices, shown with the game's start-up palette. Where the game writes text, a
// grey bar marks the place.
#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tools/generators/pictures/picture_files.h"

namespace {

// The start-up palette, 6-bit components.
constexpr uint8_t kPalette[16][3] = {
    {0, 0, 0},   {0, 0, 32},   {0, 32, 0},   {0, 32, 32},  {32, 0, 0}, {32, 0, 32},
    {32, 32, 0}, {48, 48, 48}, {32, 32, 32}, {0, 0, 63},   {0, 63, 0}, {0, 63, 63},
    {63, 0, 0},  {63, 0, 63},  {63, 63, 0},  {63, 63, 63},
};

struct Screen {
  std::vector<uint8_t> pixel = std::vector<uint8_t>(640 * 480, 0);
  void Put(int x, int y, uint8_t c) {
    if (x >= 0 && y >= 0 && x < 640 && y < 480) pixel[y * 640 + x] = c & 15;
  }
  uint8_t At(int x, int y) const { return pixel[y * 640 + x]; }
  void Bar(int x1, int y1, int x2, int y2, uint8_t c) {
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) Put(x, y, c);
  }
  void Bevel(int x1, int y1, int x2, int y2, uint8_t topLeft, uint8_t bottomRight) {
    Bar(x1, y1, x2, y1, topLeft);
    Bar(x1, y1, x1, y2, topLeft);
    Bar(x2, y1, x2, y2, bottomRight);
    Bar(x1, y2, x2, y2, bottomRight);
  }
};

std::string distFolder;
std::string outFolder;
std::vector<uint8_t> pieceStore;
bool allFound = true;

bool WritePng(const std::string& path, const Screen& screen, int x1, int y1, int x2, int y2,
              int zoom) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return false;
  }
  const int width = (x2 - x1 + 1) * zoom;
  const int height = (y2 - y1 + 1) * zoom;
  png_init_io(png, file);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_byte> row(static_cast<size_t>(width) * 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint8_t* c = kPalette[screen.At(x1 + x / zoom, y1 + y / zoom)];
      for (int k = 0; k < 3; ++k) row[x * 3 + k] = static_cast<png_byte>(c[k] << 2 | c[k] >> 4);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(file);
  std::printf("%s\n", path.c_str());
  return true;
}

// The game's bitmap drawing: file index through the colour map, greys exchanged when asked,
// the transparent colour left out, every `100 / scale`-th stored row and column.
void DrawBitmap(Screen& screen, const std::string& name, int x, int y, uint8_t transparent,
                int scale = 100, bool swapGreys = false) {
  BitmapImage image;
  if (!ReadBitmapImage(ReadWholeFile(distFolder + "/" + name), image)) {
    std::fprintf(stderr, "missing or short: %s\n", name.c_str());
    allFound = false;
    return;
  }
  const int height = static_cast<int>(image.height);
  const int width = static_cast<int>(image.width);
  for (int k = 0; k <= (height - 1) * scale / 100; ++k) {
    const int stored = 100 * k / scale;  // counted from the bottom
    for (int l = 0; l <= (width - 1) * scale / 100; ++l) {
      uint8_t colour = ScreenFileColour[image.At(100 * l / scale, height - 1 - stored)];
      if (swapGreys && (colour == 7 || colour == 8)) colour = colour == 7 ? 8 : 7;
      if (colour != transparent) screen.Put(x + l, y + (height - 1) * scale / 100 - k, colour);
    }
  }
}

// A piece picture, colour 3 transparent: codes 1..6 white, -1..-6 black.
void DrawPiece(Screen& screen, int code, int x, int y) {
  if (pieceStore.empty()) return;
  const int k = code > 0 ? 2 * (code - 1) : 2 * -code - 1;
  for (int i = 0; i < kPieceSize; ++i) {
    for (int j = 0; j < kPieceSize; ++j) {
      uint8_t v = pieceStore[k * kPieceSize * kPieceSize + i * kPieceSize + j];
      if (v != 3) screen.Put(x + j, y + i, v);
    }
  }
}

// Where the game writes a line of text: a bar of the text's colour, its bottom at `y`.
void TextMark(Screen& screen, int x, int y, int length, uint8_t colour) {
  screen.Bar(x, y - 7, x + length, y - 5, colour);
}

// Every piece, white then black, on a light square, a dark square and the green selection,
// at three times size.
void PreviewPieces() {
  Screen screen;
  screen.Bar(0, 0, 639, 479, 7);
  const uint8_t backgrounds[3] = {11, 9, 9};
  for (int side = 0; side < 2; ++side) {
    for (int place = 0; place < 3; ++place) {
      const int row = side * 3 + place;
      for (int kind = 1; kind <= 6; ++kind) {
        const int x0 = 2 + (kind - 1) * 42;
        const int y0 = 2 + row * 42;
        screen.Bar(x0, y0, x0 + 39, y0 + 39, backgrounds[place]);
        if (place == 2) screen.Bar(x0 + 1, y0 + 1, x0 + 38, y0 + 38, 10);
        DrawPiece(screen, side == 0 ? kind : -kind, x0 + 3, y0 + 3);
      }
    }
  }
  WritePng(outFolder + "/pieces.png", screen, 0, 0, 253, 253, 3);
}

// The starting position on the board as the game lays it out, the cursor on e2, with the
// message box's dark grey below for the pieces outside the board.
void PreviewBoard() {
  Screen screen;
  screen.Bar(0, 0, 639, 479, 3);
  screen.Bar(37, 87, 362, 412, 11);
  for (int c = 1; c <= 8; ++c) {
    for (int r = 1; r <= 8; ++r) {
      const int x0 = 40 * c;
      const int y0 = 410 - 40 * r;
      if ((c + r) % 2 == 0) screen.Bar(x0, y0, x0 + 39, y0 + 39, 9);
    }
  }
  const int backRow[8] = {2, 3, 4, 5, 6, 4, 3, 2};
  for (int c = 1; c <= 8; ++c) {
    DrawPiece(screen, backRow[c - 1], 40 * c + 3, 410 - 40 + 3);
    DrawPiece(screen, 1, 40 * c + 3, 410 - 80 + 3);
    DrawPiece(screen, -1, 40 * c + 3, 410 - 280 + 3);
    DrawPiece(screen, -backRow[c - 1], 40 * c + 3, 410 - 320 + 3);
  }
  // e2 selected (green) with the cursor frame, three pixels wide, in light red.
  const int x0 = 200, y0 = 330;
  screen.Bar(x0 + 1, y0 + 1, x0 + 38, y0 + 38, 10);
  DrawPiece(screen, 1, x0 + 3, y0 + 3);
  for (int t = 0; t < 3; ++t) screen.Bevel(x0 + t, y0 + t, x0 + 39 - t, y0 + 39 - t, 12, 12);
  WritePng(outFolder + "/board.png", screen, 30, 80, 370, 420, 1);
  WritePng(outFolder + "/board-2x.png", screen, 30, 80, 370, 420, 2);
}

// One message box: frame, dark grey interior, then what the message draws.
void MessageBox(Screen& screen) {
  screen.Bar(402, 352, 608, 418, 7);
  screen.Bevel(410, 360, 600, 410, 0, 15);
  screen.Bar(411, 361, 599, 409, 8);
}

// Copies the rectangle (x1, y1)-(x2, y2) of one screen onto another at (x, y).
void CopyArea(const Screen& from, int x1, int y1, int x2, int y2, Screen& to, int x, int y) {
  for (int sy = y1; sy <= y2; ++sy)
    for (int sx = x1; sx <= x2; ++sx) to.Put(x + sx - x1, y + sy - y1, from.At(sx, sy));
}

// The four messages, White's on the left and Black's on the right, top to bottom: the turn,
// a refused move, check and mate.
void PreviewMessages() {
  Screen sheet;
  sheet.Bar(0, 0, 639, 479, 7);
  for (int side = 0; side < 2; ++side) {
    const int sign = side == 0 ? 1 : -1;
    for (int m = 0; m < 4; ++m) {
      Screen screen;
      MessageBox(screen);
      if (m == 0) {  // the side to move: its pawn, the arrow, two lines of white text
        DrawPiece(screen, sign, 415, 368);
        DrawBitmap(screen, "arrow2.ico", 445, 370, 3);
        TextMark(screen, 490, 380, 90, 15);
        TextMark(screen, 490, 395, 50, 15);
      } else if (m == 1) {  // a refused knight move
        DrawPiece(screen, 3 * sign, 415, 368);
        DrawBitmap(screen, "arrow1.ico", 422, 377, 3);
        TextMark(screen, 458, 380, 130, 15);
        TextMark(screen, 458, 395, 80, 15);
      } else if (m == 2) {  // the king in check and the queen giving it
        DrawPiece(screen, -6 * sign, 415, 368);
        DrawPiece(screen, 5 * sign, 480, 368);
        DrawBitmap(screen, "jaque.ico", 449, 371, 3);
        TextMark(screen, 515, 396, 55, 11);
      } else {  // the winner's king
        DrawPiece(screen, 6 * sign, 415, 368);
        DrawBitmap(screen, "jMate.ico", 427, 374, 3);
        TextMark(screen, 465, 380, 120, 10);
        TextMark(screen, 465, 397, 100, 15);
      }
      CopyArea(screen, 402, 352, 608, 418, sheet, side * 207, m * 67);
    }
  }
  WritePng(outFolder + "/messages.png", sheet, 0, 0, 413, 267, 3);
}

// The title bars: the program's icon at half size on blue, and the generic window icon.
void PreviewTitleIcons() {
  Screen screen;
  screen.Bar(0, 0, 639, 479, 7);
  screen.Bar(3, 3, 200, 22, 1);
  DrawBitmap(screen, "quadrivo.ico", 4, 5, 3, 50);
  TextMark(screen, 23, 17, 60, 15);
  screen.Bar(3, 33, 200, 52, 1);
  DrawBitmap(screen, "win.ico", 4, 35, 3);
  TextMark(screen, 23, 47, 60, 15);
  // The whole program icon at its stored size, on blue and on light grey.
  screen.Bar(210, 3, 250, 43, 1);
  DrawBitmap(screen, "quadrivo.ico", 214, 7, 3);
  DrawBitmap(screen, "quadrivo.ico", 260, 7, 3);
  WritePng(outFolder + "/title-icons.png", screen, 0, 0, 300, 56, 4);
}

// The toolbar strip on the window face, then each button pressed in turn the way the tick
// routine shows it: the bevel reversed and the picture moved one pixel right and down.
void PreviewToolbar() {
  Screen screen;
  screen.Bar(0, 0, 639, 479, 7);
  for (int row = 0; row < 5; ++row) {
    const int top = 24 + row * 30;
    Screen strip;
    strip.Bar(0, 0, 639, 479, 7);
    DrawBitmap(strip, "quadrivo.bar", 5, 24, 7);
    if (row > 0) {
      const int bx = 15 + 23 * (row - 1), by = 24;
      std::vector<uint8_t> icon;
      for (int y = 0; y < 19; ++y)
        for (int x = 0; x < 19; ++x) icon.push_back(strip.At(bx + 2 + x, by + 2 + y));
      strip.Bevel(bx, by, bx + 22, by + 22, 0, 15);
      strip.Bevel(bx + 1, by + 1, bx + 21, by + 21, 8, 7);
      for (int y = 0; y < 19; ++y)
        for (int x = 0; x < 19; ++x) strip.Put(bx + 3 + x, by + 3 + y, icon[y * 19 + x]);
    }
    for (int y = 20; y < 50; ++y)
      for (int x = 0; x < 140; ++x) screen.Put(x, top - 24 + y, strip.At(x, y));
  }
  WritePng(outFolder + "/toolbar.png", screen, 0, 20, 139, 169, 4);
}

// The about box: raised face, black panel, the picture with its greys exchanged, and the
// place of the typed green line.
void PreviewCredits() {
  Screen screen;
  screen.Bar(0, 0, 639, 479, 3);
  screen.Bar(210, 120, 430, 380, 7);
  screen.Bevel(210, 120, 430, 380, 15, 0);
  screen.Bar(214, 124, 426, 376, 15);
  screen.Bar(215, 125, 425, 375, 7);
  screen.Bevel(214, 124, 426, 376, 8, 15);
  screen.Bevel(215, 125, 425, 375, 0, 7);
  screen.Bar(216, 126, 424, 374, 0);
  DrawBitmap(screen, "credits.log", 215, 125, 0, 100, true);
  TextMark(screen, 219, 368, 150, 10);
  WritePng(outFolder + "/credits.png", screen, 205, 115, 435, 385, 2);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: quadrivo_picture_preview DIST_FOLDER OUTPUT_FOLDER\n");
    return 2;
  }
  distFolder = argv[1];
  outFolder = argv[2];
  if (!ReadPieceStore(ReadWholeFile(distFolder + "/quadrivo.pie"), pieceStore)) {
    std::fprintf(stderr, "missing or short: quadrivo.pie\n");
    pieceStore.clear();
    allFound = false;
  }
  PreviewPieces();
  PreviewBoard();
  PreviewMessages();
  PreviewTitleIcons();
  PreviewToolbar();
  PreviewCredits();
  return allFound ? 0 : 1;
}
