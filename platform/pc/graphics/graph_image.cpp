// Screen areas copied into a buffer and back. The buffer holds the width and the height
// (16 bits each, low byte first), then one colour index per pixel, row by row.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/pc/graph.h"
#include "platform/pc/graphics/graph_draw.h"
#include "platform/pc/graphics/graph_state.h"
#include "platform/pc/screen_texts.h"
#include "platform/pc/timer.h"
#include "platform/pc/vga.h"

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
    case 1: return screen ^ image;  // xor
    case 2: return screen | image;  // or
    case 3: return screen & image;  // and
    case 4: return ~image & 0x0F;   // not
    default: return image;          // copy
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
  const long left = AbsoluteX(std::min(x1, x2)), top = AbsoluteY(std::min(y1, y2));
  // Pixels off the screen read as colour 0; the rest of each row is copied as it stands.
  const long firstOn = std::clamp(-left, 0L, width),
             endOn = std::clamp(kScreenWidth - left, firstOn, width);
  for (long row = 0; row < height; ++row, out += width) {
    const long y = top + row;
    if (y < 0 || y >= kScreenHeight) {
      std::memset(out, 0, static_cast<std::size_t>(width));
      continue;
    }
    std::memset(out, 0, static_cast<std::size_t>(firstOn));
    if (endOn > firstOn) {
      std::memcpy(out + firstOn, vga.pixels.data() + y * kScreenWidth + left + firstOn,
                  static_cast<std::size_t>(endOn - firstOn));
    }
    std::memset(out + endOn, 0, static_cast<std::size_t>(width - endOn));
  }
  const std::size_t bytes = kImageHeaderBytes + static_cast<std::size_t>(width * height);
  NoteImageTaken(buffer, bytes, static_cast<int>(left), static_cast<int>(top),
                 static_cast<int>(left + width - 1), static_cast<int>(top + height - 1));
}

// Only the part of the image that may be written (on the screen and, with clipping, inside
// the viewport) is visited, row by row straight into the screen, with one notice of the change.
void PutImage(int x, int y, const void* buffer, int mode) {
  PollPoint();
  const uint8_t* in = static_cast<const uint8_t*>(buffer);
  const int width = in[0] | (in[1] << 8), height = in[2] | (in[3] << 8);
  in += kImageHeaderBytes;
  const int left = AbsoluteX(x), top = AbsoluteY(y);
  const ViewPortType& v = graph.viewport;
  int xLow = 0, xHigh = kScreenWidth - 1, yLow = 0, yHigh = kScreenHeight - 1;
  if (v.clip) {
    xLow = std::max(xLow, v.x1), xHigh = std::min(xHigh, v.x2);
    yLow = std::max(yLow, v.y1), yHigh = std::min(yHigh, v.y2);
  }
  const int firstColumn = std::max(0, xLow - left), lastColumn = std::min(width - 1, xHigh - left);
  const int firstRow = std::max(0, yLow - top), lastRow = std::min(height - 1, yHigh - top);
  uint8_t differs = 0;
  // The copy, by far the most common, gets a loop of its own without the choice of operation.
  auto putRows = [&](auto combine) {
    for (int row = firstRow; row <= lastRow; ++row) {
      const uint8_t* image = in + static_cast<std::size_t>(row) * width;
      uint8_t* screen = vga.pixels.data() + (top + row) * kScreenWidth;
      for (int column = firstColumn; column <= lastColumn; ++column) {
        uint8_t& pixel = screen[left + column];
        const uint8_t value = combine(pixel, image[column]) & 0x0F;
        differs |= static_cast<uint8_t>(value ^ pixel);
        pixel = value;
      }
    }
  };
  if (mode == CopyPut) {
    putRows([](uint8_t, uint8_t image) { return image; });
  } else {
    putRows([mode](uint8_t screen, uint8_t image) { return PutPixelBy(mode, screen, image); });
  }
  if (differs != 0)
    VgaAreaChanged(left + firstColumn, top + firstRow, left + lastColumn, top + lastRow);
  if (firstColumn <= lastColumn && firstRow <= lastRow) {
    NoteImagePut(buffer, kImageHeaderBytes + static_cast<std::size_t>(width) * height,
                 mode == CopyPut, left, top, left + firstColumn, top + firstRow, left + lastColumn,
                 top + lastRow);
  }
}
