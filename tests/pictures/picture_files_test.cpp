// The built picture files, read byte by byte the way the game reads them: a bitmap's pixels
// from offset 118, bottom row first, through the colour map; the piece file's nibbles from
// offset 11.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

const std::string kDist = QUADRIVO_DIST_DIR;

// The game's colour map: file index to screen colour.
constexpr uint8_t kColourMap[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

std::vector<uint8_t> ReadFile(const std::string& name) {
  std::ifstream file(kDist + "/" + name, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(file),
                              std::istreambuf_iterator<char>());
}

uint32_t Get16(const std::vector<uint8_t>& b, size_t at) { return b[at] | b[at + 1] << 8; }
uint32_t Get32(const std::vector<uint8_t>& b, size_t at) {
  return Get16(b, at) | Get16(b, at + 2) << 16;
}

struct Bitmap {
  std::vector<uint8_t> bytes;
  int width = 0;
  int height = 0;
  int rowBytes = 0;

  explicit Bitmap(const std::string& name) : bytes(ReadFile(name)) {
    if (bytes.size() < 118) return;
    width = static_cast<int>(Get16(bytes, 18));
    height = static_cast<int>(Get16(bytes, 22));
    rowBytes = (width + 7) / 8 * 4;
  }
  bool Complete() const {
    return bytes.size() >= 118 + static_cast<size_t>(rowBytes) * height && width > 0 && height > 0;
  }
  // The file's colour index at (x, y), y from the top.
  uint8_t FileIndex(int x, int y) const {
    uint8_t packed = bytes[118 + (height - 1 - y) * rowBytes + x / 2];
    return x % 2 == 0 ? packed >> 4 : packed & 15;
  }
  uint8_t Screen(int x, int y) const { return kColourMap[FileIndex(x, y)]; }
};

const char* const kBitmapFiles[] = {"quadrivo.ico", "win.ico",   "arrow1.ico",   "arrow2.ico",
                                    "jaque.ico",    "jMate.ico", "quadrivo.bar", "credits.log"};

TEST(PictureFiles, BitmapHeadersAreComplete4BitFiles) {
  for (const char* name : kBitmapFiles) {
    SCOPED_TRACE(name);
    Bitmap bmp(name);
    ASSERT_TRUE(bmp.Complete());
    const std::vector<uint8_t>& b = bmp.bytes;
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(Get32(b, 2), b.size());      // bfSize
    EXPECT_EQ(Get32(b, 10), 118u);         // bfOffBits
    EXPECT_EQ(Get32(b, 14), 40u);          // info header size
    EXPECT_LT(Get32(b, 22), 0x80000000u);  // positive height: bottom-up rows
    EXPECT_EQ(Get16(b, 26), 1u);           // planes
    EXPECT_EQ(Get16(b, 28), 4u);           // bits per pixel
    EXPECT_EQ(Get32(b, 30), 0u);           // uncompressed
    EXPECT_EQ(Get32(b, 34), static_cast<uint32_t>(bmp.rowBytes * bmp.height));
    EXPECT_EQ(b.size(), 118u + bmp.rowBytes * bmp.height);
    // The colour table is the standard one in Windows order (blue, green, red, 0 each).
    const uint8_t table[16][3] = {{0, 0, 0},       {0, 0, 128},   {0, 128, 0},   {0, 128, 128},
                                  {128, 0, 0},     {128, 0, 128}, {128, 128, 0}, {192, 192, 192},
                                  {128, 128, 128}, {0, 0, 255},   {0, 255, 0},   {0, 255, 255},
                                  {255, 0, 0},     {255, 0, 255}, {255, 255, 0}, {255, 255, 255}};
    for (int i = 0; i < 16; ++i) {
      for (int k = 0; k < 3; ++k) EXPECT_EQ(b[54 + 4 * i + k], table[i][k]) << "entry " << i;
    }
  }
}

// Each picture's corners show its transparent colour once mapped, so the stored index is
// the mapped one's partner (6 for cyan, 7 for light grey, 0 for black).
TEST(PictureFiles, CornersAreTheTransparentColour) {
  const struct {
    const char* name;
    uint8_t fileIndex;
  } cases[] = {{"quadrivo.ico", 6}, {"win.ico", 6},   {"arrow1.ico", 6},   {"arrow2.ico", 6},
               {"jaque.ico", 6},    {"jMate.ico", 6}, {"quadrivo.bar", 7}, {"credits.log", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bitmap bmp(c.name);
    ASSERT_TRUE(bmp.Complete());
    const int w = bmp.width - 1, h = bmp.height - 1;
    EXPECT_EQ(bmp.FileIndex(0, 0), c.fileIndex);
    EXPECT_EQ(bmp.FileIndex(w, 0), c.fileIndex);
    EXPECT_EQ(bmp.FileIndex(0, h), c.fileIndex);
    EXPECT_EQ(bmp.FileIndex(w, h), c.fileIndex);
  }
}

// The message box's icons, drawn at their places inside the box's interior (411, 361)-(599,
// 409), stay inside it and clear of what the message draws beside them: the king or piece
// picture on the right of the check sign, and the texts.
TEST(PictureFiles, MessageIconsStayInTheirPlaces) {
  const struct {
    const char* name;
    int x, y;         // where the message box draws it
    int left, right;  // the columns its visible pixels may use
    int minimumVisible;
  } cases[] = {
      {"arrow2.ico", 445, 370, 445, 489, 60},  // after the piece, before the text at 490
      {"arrow1.ico", 422, 377, 415, 457, 40},  // over the piece, before the text at 458
      {"jaque.ico", 449, 371, 448, 479, 60},   // between the king and the piece at 480
      {"jMate.ico", 427, 374, 415, 464, 60},   // over the king, before the text at 465
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bitmap bmp(c.name);
    ASSERT_TRUE(bmp.Complete());
    int visible = 0;
    for (int y = 0; y < bmp.height; ++y) {
      for (int x = 0; x < bmp.width; ++x) {
        if (bmp.Screen(x, y) == 3) continue;
        ++visible;
        EXPECT_GE(c.x + x, c.left) << "x " << x << " y " << y;
        EXPECT_LE(c.x + x, c.right) << "x " << x << " y " << y;
        EXPECT_LE(c.y + y, 409) << "x " << x << " y " << y;
      }
    }
    EXPECT_GE(visible, c.minimumVisible);
  }
}

// The title bar shows the 32-pixel program icon at half size from its even columns and
// its even rows counted from the bottom; the rows and columns left out repeat the ones
// shown, so the small icon is the whole picture.
TEST(PictureFiles, ProgramIconReadsTheSameAtHalfSize) {
  Bitmap icon("quadrivo.ico");
  ASSERT_TRUE(icon.Complete());
  ASSERT_EQ(icon.width, 32);
  ASSERT_EQ(icon.height, 32);
  int figure = 0;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const int shownX = x & ~1;
      const int shownY = y | 1;  // stored rows 0, 2, ... are the odd rows from the top
      EXPECT_EQ(icon.Screen(x, y), icon.Screen(shownX, shownY)) << "x " << x << " y " << y;
      if (x == shownX && y == shownY && icon.Screen(x, y) != 3) ++figure;
    }
  }
  // The 16 x 16 figure is neither a speck nor a block.
  EXPECT_GT(figure, 256 / 4);
  EXPECT_LT(figure, 256 * 9 / 10);
  Bitmap window("win.ico");
  ASSERT_TRUE(window.Complete());
  EXPECT_TRUE(window.width == 16 || window.width == 32);
}

// The toolbar strip, drawn at (5, 24): a raised bevel at each button's hit area (screen x
// 15, 38, 61, 84, so strip x 10, 33, 56, 79), the way the toolbar redraws a released
// button, and a picture in each interior that survives being pressed.
TEST(PictureFiles, ToolbarButtonsSitAtTheirHitAreas) {
  Bitmap strip("quadrivo.bar");
  ASSERT_TRUE(strip.Complete());
  ASSERT_GE(strip.width, 79 + 23);
  ASSERT_GE(strip.height, 23);
  for (int x : {10, 33, 56, 79}) {
    SCOPED_TRACE(x);
    for (int i = 0; i < 22; ++i) {
      EXPECT_EQ(strip.Screen(x + i, 0), 15);      // top: white
      EXPECT_EQ(strip.Screen(x, i), 15);          // left: white
      EXPECT_EQ(strip.Screen(x + 22, i + 1), 0);  // right: black
      EXPECT_EQ(strip.Screen(x + i + 1, 22), 0);  // bottom: black
    }
    for (int i = 1; i < 21; ++i) {
      EXPECT_EQ(strip.Screen(x + 21, i + 1), 8);  // inner right: dark grey
      EXPECT_EQ(strip.Screen(x + i + 1, 21), 8);  // inner bottom: dark grey
      EXPECT_EQ(strip.Screen(x + 1, i), 7);       // inner left: light grey
    }
    // Pressed, the interior (x + 2, 2)-(x + 20, 20) is put back one pixel right and down:
    // its outer ring must be face, or a stripe is left behind and the pressed bevel spoilt.
    int picture = 0;
    for (int y = 2; y <= 20; ++y) {
      for (int px = x + 2; px <= x + 20; ++px) {
        const bool ring = y == 2 || y == 20 || px == x + 2 || px == x + 20;
        if (ring) { EXPECT_EQ(strip.Screen(px, y), 7) << "x " << px << " y " << y; }
        picture += strip.Screen(px, y) != 7;
      }
    }
    EXPECT_GT(picture, 60);
  }
}

// The about box's picture fits the black panel above the typed line and keeps black as
// its background.
TEST(PictureFiles, CreditsPictureFitsAboveTheTypedLine) {
  Bitmap credits("credits.log");
  ASSERT_TRUE(credits.Complete());
  EXPECT_LE(credits.width, 211);
  EXPECT_LE(credits.height, 234);
  int drawn = 0;
  for (int y = 0; y < credits.height; ++y)
    for (int x = 0; x < credits.width; ++x) drawn += credits.Screen(x, y) != 0;
  EXPECT_GT(drawn, credits.width * credits.height / 20);
  EXPECT_LT(drawn, credits.width * credits.height * 3 / 4);
}

// The piece file: 11 header bytes, then 13069 pixels two a byte, high nibble first.
struct PieceFile {
  std::vector<uint8_t> bytes = ReadFile("quadrivo.pie");
  uint8_t Pixel(int picture, int row, int column) const {
    const int n = 1089 * picture + 33 * row + column;
    const uint8_t packed = bytes[11 + n / 2];
    return n % 2 == 0 ? packed >> 4 : packed & 15;
  }
  bool Visible(int picture, int row, int column) const {
    return row >= 0 && column >= 0 && row < 33 && column < 33 && Pixel(picture, row, column) != 3;
  }
};

TEST(PieceFile, HoldsTheWholeImageStore) {
  PieceFile pieces;
  EXPECT_EQ(pieces.bytes.size(), 6546u);
}

// Every picture is a figure with a clear margin: its border ring is transparent, and it
// covers a good part of the cell.
TEST(PieceFile, PicturesAreFiguresInsideTheirCell) {
  PieceFile pieces;
  ASSERT_EQ(pieces.bytes.size(), 6546u);
  for (int k = 0; k < 12; ++k) {
    SCOPED_TRACE(k);
    int visible = 0;
    for (int i = 0; i < 33; ++i) {
      for (int j = 0; j < 33; ++j) {
        const bool border = i == 0 || j == 0 || i == 32 || j == 32;
        if (border) { EXPECT_FALSE(pieces.Visible(k, i, j)) << "row " << i << " column " << j; }
        visible += pieces.Visible(k, i, j);
      }
    }
    EXPECT_GT(visible, 200);
    EXPECT_LT(visible, 700);
  }
}

// Even pictures are White's pieces, odd ones Black's. A white piece's edge is black, so it
// shows on the light cyan square; a black piece's edge is light, so it shows on the light
// blue square and the dark grey box. Within the edge, white pieces are mostly white and
// black ones mostly black.
TEST(PieceFile, EachSideHasItsColoursAndAnEdgeThatShows) {
  PieceFile pieces;
  ASSERT_EQ(pieces.bytes.size(), 6546u);
  for (int k = 0; k < 12; ++k) {
    SCOPED_TRACE(k);
    const bool white = k % 2 == 0;
    int light = 0, dark = 0;
    for (int i = 0; i < 33; ++i) {
      for (int j = 0; j < 33; ++j) {
        if (!pieces.Visible(k, i, j)) continue;
        const uint8_t v = pieces.Pixel(k, i, j);
        const bool edge = !pieces.Visible(k, i - 1, j) || !pieces.Visible(k, i + 1, j) ||
                          !pieces.Visible(k, i, j - 1) || !pieces.Visible(k, i, j + 1);
        if (!edge) (v == 15 || v == 7 ? light : dark) += 1;
        if (edge) {
          EXPECT_EQ(white, v == 0) << "row " << i << " column " << j << " colour " << int(v);
          EXPECT_TRUE(v == 0 || v == 7 || v == 15) << "row " << i << " column " << j;
        }
      }
    }
    EXPECT_EQ(white, light > dark);
  }
}

// Pictures 0, 2, ... 10 are the white pawn, rook, knight, bishop, queen and king, and each
// black picture after them is the same kind: the same silhouette. The pawn is the smallest
// figure, the king the tallest, and the knight the only one that faces a side.
TEST(PieceFile, PicturesAreInPieceCodeOrder) {
  PieceFile pieces;
  ASSERT_EQ(pieces.bytes.size(), 6546u);
  struct Measure {
    int area = 0, top = 33, asymmetry = 0;
  } kinds[6];
  for (int kind = 0; kind < 6; ++kind) {
    const int k = 2 * kind;
    for (int i = 0; i < 33; ++i) {
      for (int j = 0; j < 33; ++j) {
        EXPECT_EQ(pieces.Visible(k, i, j), pieces.Visible(k + 1, i, j)) << "kind " << kind;
        if (!pieces.Visible(k, i, j)) continue;
        kinds[kind].area += 1;
        kinds[kind].top = std::min(kinds[kind].top, i);
        kinds[kind].asymmetry += !pieces.Visible(k, i, 32 - j);
      }
    }
  }
  enum { kPawn, kRook, kKnight, kBishop, kQueen, kKing };
  for (int kind = 0; kind < 6; ++kind) {
    SCOPED_TRACE(kind);
    if (kind == kPawn || kind == kKing || kind == kKnight) continue;
    EXPECT_LT(kinds[kPawn].area, kinds[kind].area);
    EXPECT_LT(kinds[kKing].top, kinds[kind].top);
    EXPECT_GT(kinds[kKnight].asymmetry, 4 * kinds[kind].asymmetry + 20);
  }
}

}  // namespace
