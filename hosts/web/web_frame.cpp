// The frame in the canvas's byte order: red, green, blue, alpha, that is 0xAABBGGRR read as a
// little-endian 32-bit pixel.
#include "hosts/web/web_frame.h"

namespace {

void Compose(uint8_t* rgba, const FrameRect& area, const std::array<uint32_t, 16>& colours) {
  uint32_t* pixels = reinterpret_cast<uint32_t*>(rgba);
  ComposeFrameArea(area, 1, colours, pixels + area.top * kScreenWidth + area.left, kScreenWidth);
}

}  // namespace

void ComposeFrame(uint8_t* rgba, bool withPointer) {
  ShowPointerInFrame(withPointer);
  Compose(rgba, FrameRect{0, 0, kScreenWidth, kScreenHeight}, FrameColours(kCanvasLayout));
}

std::vector<FrameRect> UpdateFrame(uint8_t* rgba, bool withPointer) {
  ShowPointerInFrame(withPointer);
  const FrameDamage damage = TakeFrameDamage();
  const std::array<uint32_t, 16> colours = FrameColours(kCanvasLayout);
  for (const FrameRect& area : damage.rects) Compose(rgba, area, colours);
  return damage.rects;
}
