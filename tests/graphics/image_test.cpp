// Screen areas copied out and back: the size, the round trip, areas off the screen.
#include <vector>

#include "tests/graphics/graphics_fixture.h"

namespace {

using Images = GraphicsTest;

// A pattern of every colour over the area, so that a shifted copy shows.
void PaintPattern(int x1, int y1, int x2, int y2) {
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) PutPixel(x, y, (x * 3 + y * 5) & 15);
}

TEST_F(Images, RoundTripPutsTheAreaBackWithItsTopLeftCornerAtThePoint) {
  EXPECT_EQ(ImageSize(10, 20, 19, 24), 4u + 10 * 5);
  EXPECT_EQ(ImageSize(19, 24, 10, 20), ImageSize(10, 20, 19, 24));
  PaintPattern(10, 20, 59, 44);
  std::vector<uint8_t> buffer(ImageSize(10, 20, 59, 44));
  GetImage(10, 20, 59, 44, buffer.data());
  PutImage(300, 200, buffer.data(), CopyPut);
  for (int y = 0; y < 25; ++y)
    for (int x = 0; x < 50; ++x)
      ASSERT_EQ(VgaPixel(300 + x, 200 + y), VgaPixel(10 + x, 20 + y)) << x << "," << y;
  EXPECT_EQ(VgaPixel(299, 200), 0);
  EXPECT_EQ(VgaPixel(350, 200), 0);
  EXPECT_EQ(VgaPixel(300, 225), 0);
}

TEST_F(Images, TheMoveListScrollMovesOverlappingLinesUpByFifteen) {
  PaintPattern(420, 175, 590, 340);
  std::vector<uint8_t> before(vga.pixels.begin(), vga.pixels.end());
  std::vector<uint8_t> buffer(ImageSize(420, 190, 590, 340));
  GetImage(420, 190, 590, 340, buffer.data());
  PutImage(420, 175, buffer.data(), CopyPut);
  for (int y = 175; y <= 325; ++y)
    for (int x = 420; x <= 590; ++x)
      ASSERT_EQ(VgaPixel(x, y), before[(y + 15) * 640 + x]) << x << "," << y;
}

TEST_F(Images, AnAreaPartlyOffTheScreenReadsNothingOutsideIt) {
  PaintPattern(630, 470, 639, 479);
  PutPixel(0, 471, 9);  // where a read past the end of row 470 would land
  std::vector<uint8_t> buffer(ImageSize(630, 470, 649, 489));
  GetImage(630, 470, 649, 489, buffer.data());
  const uint8_t* pixels = buffer.data() + 4;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) {
      const int expected = (x < 10 && y < 10) ? VgaPixel(630 + x, 470 + y) : 0;
      ASSERT_EQ(pixels[y * 20 + x], expected) << x << "," << y;
    }
  // Put back lower and to the right: only the part on the screen is written.
  ClearScreen();
  PutImage(635, 475, buffer.data(), CopyPut);
  int onScreenInk = 0;
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) {
      EXPECT_EQ(VgaPixel(635 + x, 475 + y), pixels[y * 20 + x]);
      onScreenInk += pixels[y * 20 + x] != 0;
    }
  EXPECT_EQ(CountInk(), onScreenInk);
  // And off the top-left corner.
  ClearScreen();
  PutImage(-5, -5, buffer.data(), CopyPut);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(VgaPixel(x, y), pixels[(y + 5) * 20 + x + 5]);
}

TEST_F(Images, PutImageClipsToTheViewport) {
  SetFillStyle(SolidFill, 7);
  Bar(0, 0, 39, 39);
  std::vector<uint8_t> buffer(ImageSize(0, 0, 39, 39));
  GetImage(0, 0, 39, 39, buffer.data());
  ClearScreen();
  SetViewPort(100, 100, 119, 119, true);
  PutImage(-10, -10, buffer.data(), CopyPut);  // viewport-relative
  EXPECT_EQ(CountColour(100, 100, 119, 119, 7), 400);
  EXPECT_EQ(CountInk(), 400);
}

}  // namespace
