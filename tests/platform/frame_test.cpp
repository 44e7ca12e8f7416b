// The frame: its composition at any scale against the pixel-by-pixel rule, and its damage:
// every changed pixel inside the rectangles handed out, few rectangles, none overlapping, the
// whole screen after a colour or mode change, the pointer's old and new places.
#include "platform/pc/frame.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/pc/mouse_driver.h"
#include "platform/pc/vga.h"
#include "tests/platform/fake_host.h"

namespace {

constexpr FrameRect kWholeScreen{0, 0, kScreenWidth, kScreenHeight};

// The right and bottom edges are outside: {100, 50, 1, 1} holds the pixel (100, 50) and no other.
bool Inside(const FrameRect& r, int x, int y) {
  return x >= r.left && x < r.left + r.width && y >= r.top && y < r.top + r.height;
}

bool Covered(const std::vector<FrameRect>& rects, int x, int y) {
  for (const FrameRect& r : rects)
    if (Inside(r, x, y)) return true;
  return false;
}

// Rectangles that only share an edge do not overlap: with left 0 and width 10 beside left 10, the
// test 10 < 0 + 10 is false.
bool Overlap(const FrameRect& a, const FrameRect& b) {
  return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
         b.top < a.top + a.height;
}

void Interrupt(void (*handler)(Registers&), uint16_t ax) {
  Registers r;
  r.ax = ax;
  handler(r);
}

class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetMachine(host, MachineOptions{});
    // The mode is set before the mouse is reset, since the reset takes the pointer's range from
    // the current mode.
    Interrupt(VideoInterrupt, 0x0012);
    Interrupt(MouseInterrupt, 0);  // the graphics mode's range
    // Throws away the damage caused by the set-up, so each test sees only its own.
    TakeFrameDamage();
  }
  FakeHost host;
};

TEST_F(FrameTest, ComposesTheColoursAndThePointerAtEveryScale) {
  // A fixed seed gives the same picture on every run, so a failure can be repeated.
  std::mt19937 random(7);
  for (uint8_t& p : vga.pixels) p = static_cast<uint8_t>(random() % 16);
  Interrupt(MouseInterrupt, 1);
  MousePointerMoved(633, 100);  // the pointer cut by the right edge
  // The area starts away from the screen's origin, so a composer that forgot to add left and top
  // would be caught.
  const FrameRect area{600, 90, 40, 30};
  const PixelLayout layout{0, 8, 16, 0xFF000000u};
  for (int scale : {1, 3}) {
    SCOPED_TRACE(testing::Message() << "scale " << scale);
    // Rows lie five pixels further apart than they are wide, 125 for 120 at scale 3, so stepping
    // by the width instead of the pitch fails.
    const int pitch = area.width * scale + 5;
    std::vector<uint32_t> out(static_cast<std::size_t>(pitch) * area.height * scale);
    ComposeFrameArea(area, scale, FrameColours(layout), out.data(), pitch);
    for (int y = 0; y < area.height * scale; ++y)
      for (int x = 0; x < area.width * scale; ++x) {
        // Each screen pixel becomes a block of scale by scale: at scale 3, x 3 to 5 all read
        // column 601.
        const int sx = area.left + x / scale, sy = area.top + y / scale;
        // The last two arguments are the row and column within the pointer's picture, counted from
        // its top left corner, which lies the hot spot's distance before the mouse position.
        const uint8_t index =
            ComposePointerPixel(VgaPixel(sx, sy), sy - mouseDriver.y + mouseDriver.hotY,
                                sx - mouseDriver.x + mouseDriver.hotX);
        const uint32_t rgb = VgaColourRgb(index);
        // VgaColourRgb has red in the high byte, while this layout puts red at bit 0 and blue at
        // bit 16. Pure blue, 0x0000FF, becomes 0xFFFF0000 with the opaque bits added.
        const uint32_t want = 0xFF000000u | (rgb >> 16) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
        ASSERT_EQ(out[static_cast<std::size_t>(y) * pitch + x], want) << x << ", " << y;
      }
  }
}

TEST_F(FrameTest, TheTextModeIsBlackWithoutThePointer) {
  Interrupt(MouseInterrupt, 1);
  // White pixels, a shown pointer and a mode set that keeps the memory mean that black can only
  // come from the text mode itself. The output starts as 1 so that a pixel left unwritten fails
  // too.
  vga.pixels.fill(15);
  Interrupt(VideoInterrupt, 0x0083);  // text mode, the memory kept
  std::vector<uint32_t> out(kScreenWidth * kScreenHeight, 1);
  ComposeFrameArea(kWholeScreen, 1, FrameColours(PixelLayout{}), out.data(), kScreenWidth);
  for (uint32_t p : out) ASSERT_EQ(p, 0u);
}

TEST_F(FrameTest, EveryWrittenPixelIsInsideFewRectanglesThatDoNotOverlap) {
  const struct {
    const char* what;
    std::vector<FrameRect> writes;
    // The limits allow for merging and splitting: two close pixels share one rectangle, and a
    // cross needs three, one arm whole and the other in two pieces. An empty list of writes stands
    // for the diagonal line.
    std::size_t mostRects;
  } cases[] = {
      {"one pixel", {{100, 50, 1, 1}}, 1},
      {"a bar", {{33, 17, 90, 40}}, 1},
      {"two close pixels", {{100, 50, 1, 1}, {110, 52, 1, 1}}, 1},
      {"far corners", {{0, 0, 1, 1}, {639, 479, 1, 1}}, 2},
      {"a cross", {{300, 0, 2, 480}, {0, 200, 640, 2}}, 3},
      {"a diagonal line", {}, 40},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::pair<int, int>> written;
    auto write = [&](int x, int y) {
      // The exclusive or with 5 always gives a different colour, so the write is a real change
      // whatever was there before.
      VgaSetPixel(x, y, static_cast<uint8_t>(VgaPixel(x, y) ^ 5));
      written.emplace_back(x, y);
    };
    for (const FrameRect& w : c.writes) {
      if (w.width * w.height == 1) {
        write(w.left, w.top);
        continue;
      }
      // Larger areas are written straight into the memory, which reports nothing, so
      // VgaAreaChanged must follow. Its corners are inclusive: the bar {33, 17, 90, 40} is
      // reported as (33, 17)-(122, 56).
      for (int y = w.top; y < w.top + w.height; ++y)
        for (int x = w.left; x < w.left + w.width; ++x) vga.pixels[y * kScreenWidth + x] ^= 3;
      VgaAreaChanged(w.left, w.top, w.left + w.width - 1, w.top + w.height - 1);
      written.emplace_back(w.left, w.top);
      written.emplace_back(w.left + w.width - 1, w.top + w.height - 1);
    }
    if (c.writes.empty())
      for (int i = 0; i < 400; ++i) write(100 + i, 40 + i);
    ASSERT_TRUE(FrameDamaged());
    // Taking the damage also clears it, as the checks at the end of the loop confirm.
    const FrameDamage damage = TakeFrameDamage();
    EXPECT_FALSE(damage.whole);
    EXPECT_LE(damage.rects.size(), c.mostRects);
    for (const auto& [x, y] : written) EXPECT_TRUE(Covered(damage.rects, x, y)) << x << ", " << y;
    for (std::size_t i = 0; i < damage.rects.size(); ++i)
      for (std::size_t j = i + 1; j < damage.rects.size(); ++j)
        EXPECT_FALSE(Overlap(damage.rects[i], damage.rects[j])) << i << " and " << j;
    if (c.writes.empty()) {  // the line's cells, not its bounding box
      int area = 0;
      for (const FrameRect& r : damage.rects) area += r.width * r.height;
      // The line's bounding box has 160000 pixels; the rectangles together must stay under 40000.
      EXPECT_LT(area, 400 * 400 / 4);
    }
    EXPECT_FALSE(FrameDamaged()) << "taken";
    EXPECT_TRUE(TakeFrameDamage().rects.empty());
  }
}

TEST_F(FrameTest, AVisibleColourChangeOrAModeSetDamagesEverything) {
  Registers dac;
  dac.ax = 0x1010;
  dac.bx = 100;  // an entry no colour index selects: nothing to draw again
  // DH carries the red value, and 63 is the most a 6-bit colour register holds.
  dac.dx = 63 << 8;
  VideoInterrupt(dac);
  EXPECT_TRUE(TakeFrameDamage().rects.empty());
  dac.bx = 57;  // colour 9's entry
  VideoInterrupt(dac);
  FrameDamage damage = TakeFrameDamage();
  EXPECT_TRUE(damage.whole);
  // Whole damage still comes with one rectangle covering the screen, so a caller that only walks
  // the rectangles draws everything.
  EXPECT_EQ(damage.rects, std::vector<FrameRect>{kWholeScreen});
  Interrupt(VideoInterrupt, 0x0003);
  EXPECT_TRUE(TakeFrameDamage().whole);
  VgaPixelsChanged();  // a write that does not say where
  EXPECT_TRUE(TakeFrameDamage().whole);
}

TEST_F(FrameTest, ThePointerDamagesItsOldAndNewPlaces) {
  Interrupt(MouseInterrupt, 1);
  FrameDamage damage = TakeFrameDamage();
  EXPECT_TRUE(Covered(damage.rects, mouseDriver.x, mouseDriver.y));
  EXPECT_TRUE(Covered(damage.rects, mouseDriver.x + 15, mouseDriver.y + 15));
  // Kept before the move, since the driver's position is overwritten by it.
  const int oldX = mouseDriver.x, oldY = mouseDriver.y;
  MousePointerMoved(100, 400);
  damage = TakeFrameDamage();
  ASSERT_EQ(damage.rects.size(), 2u);
  for (const auto& [x, y] : {std::pair{oldX, oldY}, std::pair{oldX + 15, oldY + 15},
                             std::pair{100, 400}, std::pair{115, 415}})
    EXPECT_TRUE(Covered(damage.rects, x, y)) << x << ", " << y;
  int area = 0;
  for (const FrameRect& r : damage.rects) area += r.width * r.height;
  // Each place may cost up to 24 by 24 pixels for a 16 by 16 picture, 1152 in all; one rectangle
  // stretched over both places would fail the count above.
  EXPECT_LE(area, 2 * 24 * 24);
  MousePointerMoved(100, 400);  // no move: nothing
  EXPECT_FALSE(FrameDamaged());
  Interrupt(MouseInterrupt, 2);  // hidden: its place is drawn again without it
  damage = TakeFrameDamage();
  EXPECT_TRUE(Covered(damage.rects, 100, 400));
  // The first place was handed out with the earlier move, so hiding must not damage it again.
  EXPECT_FALSE(Covered(damage.rects, oldX, oldY));
  MousePointerMoved(300, 300);  // moves while hidden draw nothing
  EXPECT_FALSE(FrameDamaged());
}

}  // namespace
