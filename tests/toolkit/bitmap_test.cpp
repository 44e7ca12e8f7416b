// Bitmap pictures read off the headless screen: placement, padding, scaling, bands, colour
// map, transparency, grey swap, short and malformed files, and the heap blocks given back.
#include "toolkit/bitmap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/pc/heap.h"
#include "platform/pc/vga.h"
#include "test_support.h"
#include "toolkit/settings.h"

using namespace test_support;

namespace {

constexpr uint8_t kBackground = 2;  // file index 2 maps to screen colour 2 as well

class BitmapTest : public testing::Test {
 protected:
  void SetUp() override { Start(kDefaultHeapCapacity); }
  void TearDown() override {
    ResetHeap();  // what a run that ended in error 203 left taken
    imageScaleX = 100;
    imageScaleY = 100;
    swapGreys = false;
  }

  void Start(std::size_t heapCapacity) {
    ASSERT_GT(CopyLibraryFiles(dir.Path()), 0) << "no library files in " << QUADRIVO_DIST_DIR;
    MachineOptions options;
    options.directory = dir.Str();
    options.heapCapacity = heapCapacity;
    ResetMachine(host, options);
    ASSERT_TRUE(StartGraphicsMode());
    imageScaleX = 100;
    imageScaleY = 100;
    swapGreys = false;
    vga.pixels.fill(kBackground);
  }

  void Write(const std::string& name, int width, const std::vector<std::string>& rows,
             char padding = '0') {
    WriteBmp(dir.Path() / name, width, rows, padding);
  }

  // Screen pixels in the rectangle that differ from the background.
  int DrawnPixels(int x1, int y1, int x2, int y2) const {
    int count = 0;
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) count += VgaPixel(x, y) != kBackground;
    return count;
  }

  HeadlessHost host;
  TempFolder dir;
};

uint8_t Mapped(char digit) { return BitmapColourMap[HexDigit(digit)]; }

TEST_F(BitmapTest, MissingFileDrawsNothingAndTakesNoMemory) {
  std::size_t blocks = BlocksInUse();
  EXPECT_EQ(RunBody([] { DrawBitmap("absent.ico", 10, 10, 3); }), 0);
  EXPECT_EQ(DrawnPixels(0, 0, 639, 479), 0);
  EXPECT_EQ(BlocksInUse(), blocks);
}

TEST_F(BitmapTest, PictureLandsBottomUpAndItsPaddingIsNeverDrawn) {
  // 20 pixels wide: stored rows of 24 pixels, the last four (white here) are padding.
  const std::vector<std::string> rows = {
      "0123457789abcdef0123ffff",
      "11111111112222222222ffff",
      "fedcba9877543210fedcffff",
  };
  Write("pic.bmp", 20, rows);
  std::size_t blocks = BlocksInUse();
  DrawBitmap("PIC.BMP", 50, 60, 3);
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 20; ++c) {
      EXPECT_EQ(VgaPixel(50 + c, 60 + r), Mapped(rows[r][c])) << "row " << r << " column " << c;
    }
    EXPECT_EQ(DrawnPixels(70, 60 + r, 73, 60 + r), 0) << "padding drawn in row " << r;
  }
  EXPECT_EQ(DrawnPixels(0, 0, 639, 59) + DrawnPixels(0, 63, 639, 479), 0);
  EXPECT_EQ(BlocksInUse(), blocks);
}

TEST_F(BitmapTest, PicturePartlyOffTheScreenKeepsItsVisiblePart) {
  const std::vector<std::string> rows = {"13457", "89abc", "def13", "45789"};
  Write("edge.bmp", 5, rows);
  struct Case {
    int x, y, visible;
  };
  for (const Case& c : {Case{-3, 477, 2 * 3}, Case{637, -2, 3 * 2}, Case{-5, 0, 0}, Case{0, 480, 0},
                        Case{-2, -3, 3 * 1}}) {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
    vga.pixels.fill(kBackground);
    DrawBitmap("edge.bmp", static_cast<int16_t>(c.x), static_cast<int16_t>(c.y), 0);
    int seen = 0;
    for (int r = 0; r < 4; ++r) {
      for (int col = 0; col < 5; ++col) {
        const int x = c.x + col, y = c.y + r;
        if (x < 0 || x > 639 || y < 0 || y > 479) continue;
        EXPECT_EQ(VgaPixel(x, y), Mapped(rows[r][col])) << "row " << r << " column " << col;
        ++seen;
      }
    }
    EXPECT_EQ(seen, c.visible);
    EXPECT_EQ(DrawnPixels(0, 0, 639, 479), c.visible);
  }
}

TEST_F(BitmapTest, HalfScaleShowsTheEvenStoredRowsAndColumns) {
  // Odd stored rows and odd columns are white; the even ones carry a pattern of colours.
  auto index = [](int stored, int column) -> char {
    if (stored % 2 || column % 2) return 'f';
    return "1345789"[(stored / 2 * 3 + column / 2) % 7];
  };
  std::vector<std::string> rows;
  for (int r = 0; r < 32; ++r) {
    std::string row;
    for (int c = 0; c < 32; ++c) row += index(31 - r, c);
    rows.push_back(row);
  }
  Write("big.ico", 32, rows);
  imageScaleX = 50;
  imageScaleY = 50;
  DrawBitmap("big.ico", 100, 100, 0);
  for (int k = 0; k < 16; ++k) {
    for (int l = 0; l < 16; ++l) {
      EXPECT_EQ(VgaPixel(100 + l, 115 - k), Mapped(index(2 * k, 2 * l)))
          << "screen column " << l << " row " << 15 - k;
    }
  }
  EXPECT_EQ(DrawnPixels(0, 0, 639, 479), 16 * 16);
}

TEST_F(BitmapTest, TallPictureIsDrawnInBandsOfAHundredRows) {
  for (int height : {250, 200}) {
    SCOPED_TRACE(height);
    vga.pixels.fill(kBackground);
    std::vector<std::string> rows;
    auto digit = [](int stored) { return static_cast<char>("13456789abcdef"[stored % 14]); };
    for (int r = 0; r < height; ++r) rows.push_back(std::string(8, digit(height - 1 - r)));
    Write("tall.bmp", 8, rows);
    std::size_t blocks = BlocksInUse();
    DrawBitmap("tall.bmp", 300, 100, 0);
    for (int stored = 0; stored < height; ++stored) {
      ASSERT_EQ(VgaPixel(303, 100 + height - 1 - stored), Mapped(digit(stored)))
          << "stored row " << stored;
    }
    EXPECT_EQ(DrawnPixels(0, 0, 639, 479), 8 * height);
    EXPECT_EQ(BlocksInUse(), blocks);
  }
}

// Bands below the screen are passed over and the drawing stops above it: the screen shows
// exactly the stored rows that land on it, whichever bands they come from.
TEST_F(BitmapTest, PictureTallerThanTheScreenShowsTheRowsThatLandOnIt) {
  constexpr int kHeight = 1234;
  auto digit = [](int stored) { return static_cast<char>("13456789abcdef"[stored % 14]); };
  std::vector<std::string> rows;
  for (int r = 0; r < kHeight; ++r) rows.push_back(std::string(8, digit(kHeight - 1 - r)));
  Write("tall.bmp", 8, rows);
  for (int y : {-400, 300, -1000}) {
    SCOPED_TRACE(y);
    vga.pixels.fill(kBackground);
    DrawBitmap("tall.bmp", 20, static_cast<int16_t>(y), 0);
    int shown = 0;
    for (int row = 0; row < 480; ++row) {
      const int stored = y + kHeight - 1 - row;
      if (stored < 0 || stored >= kHeight) continue;
      ASSERT_EQ(VgaPixel(23, row), Mapped(digit(stored))) << "screen row " << row;
      ++shown;
    }
    EXPECT_EQ(DrawnPixels(0, 0, 639, 479), 8 * shown);
  }
}

TEST_F(BitmapTest, TransparentColourIsComparedAfterMappingAndGreySwap) {
  struct Case {
    bool swap;
    uint8_t transparent;
    char fileIndex;
    int expected;  // -1: left out
  };
  const Case cases[] = {
      {false, 3, '6', -1}, {false, 3, '3', 6}, {false, 8, '8', -1}, {false, 8, '7', 7},
      {true, 8, '7', -1},  {true, 8, '8', 7},  {true, 3, '7', 8},   {false, 0, '9', 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("swap ") + (c.swap ? "on" : "off") + ", transparent " +
                 std::to_string(c.transparent) + ", file index " + c.fileIndex);
    vga.pixels.fill(kBackground);
    Write("one.bmp", 1, {std::string(1, c.fileIndex)});
    swapGreys = c.swap;
    DrawBitmap("one.bmp", 5, 5, c.transparent);
    EXPECT_EQ(VgaPixel(5, 5), c.expected < 0 ? kBackground : c.expected);
  }
}

TEST_F(BitmapTest, BytesAShortFileDoesNotSupplyDrawAsColourZero) {
  // Two rows of 8 pixels announced, only the bottom row stored.
  std::vector<uint8_t> bytes = BmpHeader(8, 2, 8);
  for (int i = 0; i < 4; ++i) bytes.push_back(0xCC);
  WriteFile(dir.Path() / "short.bmp", bytes);
  EXPECT_EQ(RunBody([] { DrawBitmap("short.bmp", 0, 0, 3); }), 0);
  for (int c = 0; c < 8; ++c) {
    EXPECT_EQ(VgaPixel(c, 1), BitmapColourMap[12]);
    EXPECT_EQ(VgaPixel(c, 0), 0);
  }
}

TEST_F(BitmapTest, MalformedHeadersEndInAPictureABlankOrError203) {
  struct Case {
    uint32_t width, height;
    int exitCode;
  };
  const Case cases[] = {
      {0, 5, 0},              // no columns
      {5, 0, 0},              // no rows
      {65535, 1, 0},          // the widest row: 65536 padded pixels, mostly off the screen
      {65535, 100, 203},      // a band of 6.5 MB cannot be served
      {7, 65535, 0},          // 656 bands, almost all below the screen
      {0x12345, 0x10003, 0},  // only the low 16 bits count: 0x2345 x 3
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    std::vector<uint8_t> bytes = BmpHeader(c.width, c.height, 0);
    bytes.resize(bytes.size() + 40, 0x11);
    WriteFile(dir.Path() / "bad.bmp", bytes);
    std::size_t blocks = BlocksInUse();
    EXPECT_EQ(RunBody([] { DrawBitmap("bad.bmp", 20, 470, 3); }), c.exitCode);
    if (c.exitCode == 0) { EXPECT_EQ(BlocksInUse(), blocks); }
  }
}

TEST_F(BitmapTest, FileIsClosedOnEveryPath) {
  // Heights 200 (bands end exactly) and 0 (no band), a short file and a full one: drawing
  // each many times must never run out of the program's 15 file handles (error 4).
  Write("h200.bmp", 8, std::vector<std::string>(200, "11111111"));
  Write("h0.bmp", 8, {});
  WriteFile(dir.Path() / "cut.bmp", BmpHeader(16, 16, 0));
  Write("ok.bmp", 3, {"123"});
  EXPECT_EQ(RunBody([] {
              for (int i = 0; i < 300; ++i) {
                for (const char* name : {"h200.bmp", "h0.bmp", "cut.bmp", "ok.bmp"}) {
                  DrawBitmap(name, 0, 0, 3);
                  ReadFileByte(name, 18);
                }
              }
            }),
            0);
}

TEST_F(BitmapTest, ReadFileByteReadsOneByteAndZeroPastTheEnd) {
  Write("icon.ico", 32, std::vector<std::string>(2, std::string(32, '1')));
  EXPECT_EQ(ReadFileByte("icon.ico", 18), 32);
  EXPECT_EQ(ReadFileByte("icon.ico", 22), 2);
  EXPECT_EQ(ReadFileByte("icon.ico", 118), 0x11);
  EXPECT_EQ(ReadFileByte("icon.ico", 60000), 0);
  EXPECT_EQ(RunBody([] { ReadFileByte("absent.ico", 18); }), 2);
}

}  // namespace

// The heap holds no more than one band's two buffers: a 640 x 250 picture needs 32000 packed
// and 64000 unpacked bytes at a time, not the 240000 of the whole picture.
TEST(BitmapMemory, OneBandAtATime) {
  HeadlessHost host;
  TempFolder dir;
  ASSERT_GT(CopyLibraryFiles(dir.Path()), 0);
  WriteBmp(dir.Path() / "wide.bmp", 640, std::vector<std::string>(250, std::string(640, '9')));
  MachineOptions options;
  options.directory = dir.Str();
  ResetMachine(host, options);
  ASSERT_TRUE(StartGraphicsMode());
  const std::size_t graphicsBytes = BytesInUse();
  for (std::size_t room : {96000u, 95999u}) {
    SCOPED_TRACE(room);
    options.heapCapacity = graphicsBytes + room;
    ResetMachine(host, options);
    ASSERT_TRUE(StartGraphicsMode());
    EXPECT_EQ(RunBody([] { DrawBitmap("wide.bmp", 0, 0, 3); }), room == 96000u ? 0 : 203);
  }
  ResetHeap();
}
