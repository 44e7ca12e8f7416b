// The frame: colour indices through the current colours, the pointer composed on the copy.
#include "hosts/web/web_frame.h"

#include <array>
#include <cstring>

#include "platform/pc/mouse_driver.h"

namespace {

constexpr uint8_t kGraphicsMode = 0x12;
constexpr int kPointerSize = 16;

using Rgba = std::array<uint8_t, 4>;

Rgba ColourRgba(uint8_t colourIndex) {
  const uint32_t rgb = VgaColourRgb(colourIndex);
  return {static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
          static_cast<uint8_t>(rgb), 255};
}

void PutPixel(uint8_t* rgba, int x, int y, const Rgba& colour) {
  std::memcpy(rgba + (y * kScreenWidth + x) * 4, colour.data(), 4);
}

// The pointer's 16 x 16 pixels, those that fall on the screen.
void ComposePointer(uint8_t* rgba) {
  const int left = mouseDriver.x - mouseDriver.hotX, top = mouseDriver.y - mouseDriver.hotY;
  for (int row = 0; row < kPointerSize; ++row) {
    const int y = top + row;
    if (y < 0 || y >= kScreenHeight) continue;
    for (int col = 0; col < kPointerSize; ++col) {
      const int x = left + col;
      if (x < 0 || x >= kScreenWidth) continue;
      PutPixel(rgba, x, y, ColourRgba(ComposePointerPixel(VgaPixel(x, y), row, col)));
    }
  }
}

}  // namespace

void ComposeFrame(uint8_t* rgba, bool withPointer) {
  if (vga.mode != kGraphicsMode) {
    constexpr Rgba kBlack = {0, 0, 0, 255};
    for (int i = 0; i < kScreenWidth * kScreenHeight; ++i)
      std::memcpy(rgba + i * 4, kBlack.data(), 4);
    return;
  }
  std::array<Rgba, 16> colours;
  for (int index = 0; index < 16; ++index) colours[index] = ColourRgba(static_cast<uint8_t>(index));
  for (int i = 0; i < kScreenWidth * kScreenHeight; ++i)
    std::memcpy(rgba + i * 4, colours[vga.pixels[i] & 15].data(), 4);
  if (withPointer && MousePointerShown()) ComposePointer(rgba);
}
