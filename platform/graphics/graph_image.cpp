// Screen areas copied into a buffer and back. The buffer holds the width and the height
// (16 bits each, low byte first), then one colour index per pixel, row by row.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/graph.h"
#include "platform/graphics/graph_draw.h"
#include "platform/graphics/graph_state.h"
#include "platform/timer.h"
#include "platform/vga.h"

namespace {

constexpr unsigned kImageHeaderBytes = 4;
constexpr long kLargestSide = 0xFFFF;

// The area's width and height, false when a side does not fit the header.
bool AreaSides(int x1, int y1, int x2, int y2, long& width, long& height) {
  width = std::labs(static_cast<long>(x2) - x1) + 1;
  height = std::labs(static_cast<long>(y2) - y1) + 1;
  return width <= kLargestSide && height <= kLargestSide;
}

uint8_t PutPixelBy(int mode, uint8_t screen, uint8_t image) {
  switch (mode) {
    case 1: return screen ^ image;             // xor
    case 2: return screen | image;             // or
    case 3: return screen & image;             // and
    case 4: return ~image & 0x0F;              // not
    default: return image;                     // copy
  }
}

}  // namespace

unsigned ImageSize(int x1, int y1, int x2, int y2) {
  PollPoint();
  long width, height;
  if (!AreaSides(x1, y1, x2, y2, width, height)) {
    graph.result = kGrError;
    return 0;
  }
  return kImageHeaderBytes + static_cast<unsigned>(width) * static_cast<unsigned>(height);
}

void GetImage(int x1, int y1, int x2, int y2, void* buffer) {
  PollPoint();
  long width, height;
  if (!AreaSides(x1, y1, x2, y2, width, height)) {
    graph.result = kGrError;
    return;
  }
  uint8_t* out = static_cast<uint8_t*>(buffer);
  out[0] = static_cast<uint8_t>(width), out[1] = static_cast<uint8_t>(width >> 8);
  out[2] = static_cast<uint8_t>(height), out[3] = static_cast<uint8_t>(height >> 8);
  out += kImageHeaderBytes;
  const int left = AbsoluteX(std::min(x1, x2)), top = AbsoluteY(std::min(y1, y2));
  for (long row = 0; row < height; ++row) {
    const long y = top + row;
    for (long column = 0; column < width; ++column) {
      const long x = left + column;
      // Pixels off the screen read as colour 0.
      const bool onScreen = x >= 0 && y >= 0 && x < kScreenWidth && y < kScreenHeight;
      *out++ = onScreen ? VgaPixel(static_cast<int>(x), static_cast<int>(y)) : 0;
    }
  }
}

void PutImage(int x, int y, const void* buffer, int mode) {
  PollPoint();
  const uint8_t* in = static_cast<const uint8_t*>(buffer);
  const int width = in[0] | (in[1] << 8), height = in[2] | (in[3] << 8);
  in += kImageHeaderBytes;
  const int left = AbsoluteX(x), top = AbsoluteY(y);
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      const int ax = left + column, ay = top + row;
      const uint8_t image = in[static_cast<std::size_t>(row) * width + column];
      if (MayWrite(ax, ay)) VgaSetPixel(ax, ay, PutPixelBy(mode, VgaPixel(ax, ay), image));
    }
  }
}
