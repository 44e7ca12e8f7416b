// Pixels, lines, rectangles and bars, clipped to the viewport and always to the screen.
#include "platform/pc/graphics/graph_draw.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "platform/pc/graph.h"
#include "platform/pc/graphics/graph_state.h"
#include "platform/pc/screen_texts.h"
#include "platform/pc/timer.h"
#include "platform/pc/vga.h"

namespace {

// Draws in coordinates relative to the viewport, with the colour, line style and fill held in
// graph. The public calls pass a poll point and turn their coordinates into screen ones through
// AbsoluteX and AbsoluteY, which first hold each to 16 bits, so 40000 counts as 32767. Lines then
// go pixel by pixel through PlotAbsolute, which drops what may not be written. Bar clips its
// rectangle once and fills the rows directly, so it has to report the change itself.
int Clamp16(int v) { return std::clamp(v, -32768, 32767); }

bool MayWrite(int x, int y) {
  // The screen's limits hold even when the viewport does not clip.
  if (x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight) return false;
  const ViewPortType& v = graph.viewport;
  return !v.clip || (x >= v.x1 && x <= v.x2 && y >= v.y1 && y <= v.y2);
}

}  // namespace

int AbsoluteX(int x) { return graph.viewport.x1 + Clamp16(x); }
int AbsoluteY(int y) { return graph.viewport.y1 + Clamp16(y); }

void PlotAbsolute(int x, int y, uint8_t colour) {
  if (MayWrite(x, y)) VgaSetPixel(x, y, colour);
}

// Steps from the first end to the second, both drawn, with error deciding when each axis moves.
// From (0,0) to (3,1) error starts at 2 and the pixels are (0,0), (1,0), (2,1), (3,1).
void DrawLineAbsolute(int x1, int y1, int x2, int y2, uint16_t pattern, bool thick,
                      uint8_t colour) {
  const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  // A thick line is widened across its main direction: vertically when it runs closer to
  // the horizontal, horizontally otherwise.
  const bool widenVertically = dx >= dy;
  int error = dx - dy;
  int x = x1, y = y1;
  for (int step = 0;; ++step) {
    // The top bit belongs to the first pixel and the pattern repeats every 16 steps: 0xF0F0 draws
    // four and skips four. Swapping the ends can therefore change which pixels are drawn.
    if (pattern & (0x8000u >> (step & 15))) {
      PlotAbsolute(x, y, colour);
      if (thick) {
        if (widenVertically) {
          PlotAbsolute(x, y - 1, colour);
          PlotAbsolute(x, y + 1, colour);
        } else {
          PlotAbsolute(x - 1, y, colour);
          PlotAbsolute(x + 1, y, colour);
        }
      }
    }
    if (x == x2 && y == y2) break;
    // Taken once before either update, so both tests judge the same error and one step can move
    // diagonally.
    const int twice = 2 * error;
    if (twice > -dy) {
      error -= dy;
      x += sx;
    }
    if (twice < dx) {
      error += dx;
      y += sy;
    }
  }
}

namespace {

void CurrentLine(int x1, int y1, int x2, int y2) {
  DrawLineAbsolute(AbsoluteX(x1), AbsoluteY(y1), AbsoluteX(x2), AbsoluteY(y2), graph.line.pattern,
                   graph.line.thickness == ThickWidth, static_cast<uint8_t>(graph.colour));
}

}  // namespace

void PutPixel(int x, int y, int colour) {
  PollPoint();
  PlotAbsolute(AbsoluteX(x), AbsoluteY(y), static_cast<uint8_t>(colour & GetMaxColor()));
}

int GetPixel(int x, int y) {
  PollPoint();
  const int ax = AbsoluteX(x), ay = AbsoluteY(y);
  // Only the screen limits reading; pixels outside a clipping viewport can still be read.
  if (ax < 0 || ay < 0 || ax >= kScreenWidth || ay >= kScreenHeight) return 0;
  return VgaPixel(ax, ay);
}

void Line(int x1, int y1, int x2, int y2) {
  PollPoint();
  CurrentLine(x1, y1, x2, y2);
}

void Rectangle(int x1, int y1, int x2, int y2) {
  PollPoint();
  // Each side is a line of its own, so the line pattern starts afresh at every corner.
  CurrentLine(x1, y1, x2, y1);
  CurrentLine(x2, y1, x2, y2);
  CurrentLine(x2, y2, x1, y2);
  CurrentLine(x1, y2, x1, y1);
}

void Bar(int x1, int y1, int x2, int y2) {
  PollPoint();
  // The corners may come in any order, and both edges belong to the bar.
  int left = AbsoluteX(std::min(x1, x2)), right = AbsoluteX(std::max(x1, x2));
  int top = AbsoluteY(std::min(y1, y2)), bottom = AbsoluteY(std::max(y1, y2));
  const ViewPortType& v = graph.viewport;
  if (v.clip) {
    left = std::max(left, v.x1), right = std::min(right, v.x2);
    top = std::max(top, v.y1), bottom = std::min(bottom, v.y2);
  }
  left = std::max(left, 0), right = std::min(right, kScreenWidth - 1);
  top = std::max(top, 0), bottom = std::min(bottom, kScreenHeight - 1);
  const uint8_t colour =
      graph.fill.pattern == EmptyFill ? 0 : static_cast<uint8_t>(graph.fill.colour);
  // Must come before the width is computed: a negative width would turn into a huge std::size_t.
  if (left > right || top > bottom) return;
  // Row by row straight into the screen, with one notice of the change for the whole bar: each
  // row is first compared (any bit that differs) and then filled, two loops without a branch.
  uint8_t differs = 0;
  const std::size_t width = static_cast<std::size_t>(right - left + 1);
  for (int y = top; y <= bottom; ++y) {
    uint8_t* row = vga.pixels.data() + y * kScreenWidth + left;
    // Gathers every differing bit before the row is overwritten: an old 1 under colour 3 leaves 2,
    // and one such pixel is enough to make the result nonzero.
    for (std::size_t x = 0; x < width; ++x) differs |= static_cast<uint8_t>(row[x] ^ colour);
    std::memset(row, colour, width);
  }
  // Repainting the same colour skips this notice, but the area is still noted as painted below.
  if (differs != 0) VgaAreaChanged(left, top, right, bottom);
  NoteAreaPainted(left, top, right, bottom);
}
