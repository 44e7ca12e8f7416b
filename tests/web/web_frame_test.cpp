// The canvas's frame: colours of the moment, the pointer composed and clipped at the edges,
// the text mode dark; and canvas positions back in screen pixels.
#include "hosts/web/web_frame.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "hosts/headless/headless_host.h"
#include "hosts/web/web_pointer.h"
#include "platform/pc/machine.h"
#include "platform/pc/mouse_driver.h"
#include "platform/pc/vga.h"

namespace {

// Composes the canvas frame from the headless screen and compares its pixels, each stored as red,
// green, blue and alpha bytes. The fixture enters mode 0x12 through the video interrupt, and the
// tests then change pixels, palette, pointer or mode. The frame is a copy, so Compose has to run
// after each change and before At reads it. Shown works out the expected bytes from the palette as
// it stands at the time of the call.
class WebFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetMachine(host, MachineOptions{});
    Registers mode;
    mode.ax = 0x0012;
    VideoInterrupt(mode);
  }
  std::array<uint8_t, 4> At(int x, int y) const {
    const uint8_t* p = frame.data() + (y * kScreenWidth + x) * 4;
    return {p[0], p[1], p[2], p[3]};
  }
  static std::array<uint8_t, 4> Shown(uint8_t colourIndex) {
    const uint32_t rgb = VgaColourRgb(colourIndex);
    return {uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), 255};
  }
  void Compose() { ComposeFrame(frame.data()); }

  HeadlessHost host;
  std::vector<uint8_t> frame = std::vector<uint8_t>(kFrameBytes);
};

TEST_F(WebFrame, PixelsShowTheirColoursOfTheMomentInCanvasByteOrder) {
  VgaSetPixel(10, 20, 9);
  Registers dac;  // colour 9 is DAC entry 57: make it orange
  dac.ax = 0x1010;
  dac.bx = 57;
  dac.dx = 63 << 8;
  // DAC levels run from 0 to 63, with red in the high byte of dx, green in the high byte of cx and
  // blue in its low byte. Red 63 becomes 255 and green 32 becomes 130, since 32 * 255 / 63 is
  // about 129.5.
  dac.cx = (32 << 8) | 0;
  VideoInterrupt(dac);
  Compose();
  EXPECT_EQ(At(10, 20), (std::array<uint8_t, 4>{255, 130, 0, 255}));
  EXPECT_EQ(At(11, 20), Shown(0));
  EXPECT_EQ(At(639, 479), Shown(0));
}

TEST_F(WebFrame, ThePointerIsComposedOverTheCopyAndClippedAtTheEdges) {
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x) VgaSetPixel(x, y, 7);
  Registers show;
  show.ax = 1;
  MouseInterrupt(show);
  ASSERT_TRUE(MousePointerShown());
  const struct { int x, y; } places[] = {{639, 479}, {0, 0}, {320, 240}};
  for (const auto& place : places) {
    SCOPED_TRACE(testing::Message() << "pointer at " << place.x << ", " << place.y);
    MousePointerMoved(place.x, place.y);
    Compose();
    // The pointer's picture starts at its position less the hot spot, so near the edges part of
    // its 16 by 16 square falls off the screen; those pixels are skipped below.
    const int left = mouseDriver.x - mouseDriver.hotX, top = mouseDriver.y - mouseDriver.hotY;
    for (int row = 0; row < 16; ++row)
      for (int col = 0; col < 16; ++col) {
        const int x = left + col, y = top + row;
        if (x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight) continue;
        ASSERT_EQ(At(x, y), Shown(ComposePointerPixel(7, row, col))) << x << ", " << y;
      }
    EXPECT_EQ(VgaPixel(place.x, place.y), 7) << "the screen itself is left alone";
  }
  Registers hide;
  hide.ax = 2;
  MouseInterrupt(hide);
  Compose();
  // The pointer last stood at (320, 240), so this pixel lies within its reach and must show the
  // screen's own colour once it is hidden.
  EXPECT_EQ(At(321, 241), Shown(7));
}

TEST_F(WebFrame, TheTextModeIsDark) {
  VgaSetPixel(5, 5, 15);
  Registers text;
  text.ax = 0x0003;
  VideoInterrupt(text);
  // Set again after the mode change, so the dark result cannot come from a screen that was merely
  // erased.
  vga.pixels[5 * kScreenWidth + 5] = 15;
  Compose();
  EXPECT_EQ(At(5, 5), (std::array<uint8_t, 4>{0, 0, 0, 255}));
}

TEST(WebPointer, CanvasPositionsAreThePixelsUnderThemClampedToTheScreen) {
  // The pixel is position * screen / shown, rounded down and held within 0 to screen - 1: 302.9 *
  // 640 / 1920 is 100.97, so 100, while 2000 of 1280 gives 1000 and is held at 639. A shown size
  // of 0 must give 0 instead of a division by zero.
  const struct {
    double position, shown;
    int screen, pixel;
  } cases[] = {
      {0, 1280, 640, 0},      {1.9, 1280, 640, 0},      {2, 1280, 640, 1},
      {640, 1280, 640, 320},  {1279.9, 1280, 640, 639}, {302.9, 1920, 640, 100},
      {479.5, 480, 480, 479}, {-5, 1280, 640, 0},       {2000, 1280, 640, 639},
      {100, 0, 640, 0},  // not laid out yet
  };
  for (const auto& c : cases)
    EXPECT_EQ(CanvasToScreen(c.position, c.shown, c.screen), c.pixel)
        << c.position << " of " << c.shown;
}

}  // namespace
