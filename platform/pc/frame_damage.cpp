// The damage grid and its rectangles: each row's runs of written cells, runs of the same
// columns in consecutive rows joined, then rectangles merged while that is cheaper.
#include "platform/pc/frame_damage.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/pc/screen_size.h"

namespace {

constexpr int kCellShift = 3;  // cells of 8 x 8 pixels
constexpr int kCell = 1 << kCellShift;
constexpr int kColumns = kScreenWidth / kCell, kRows = kScreenHeight / kCell;

struct DamageGrid {
  std::array<uint8_t, kColumns * kRows> cells{};
  bool any = false;
  bool whole = true;
} grid;

int Area(const FrameRect& r) { return r.width * r.height; }

FrameRect Union(const FrameRect& a, const FrameRect& b) {
  const int left = std::min(a.left, b.left), top = std::min(a.top, b.top);
  const int right = std::max(a.left + a.width, b.left + b.width);
  const int bottom = std::max(a.top + a.height, b.top + b.height);
  return FrameRect{left, top, right - left, bottom - top};
}

bool Overlap(const FrameRect& a, const FrameRect& b) {
  return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
         b.top < a.top + a.height;
}

// Rows of cells to rectangles: a run of written cells continues the rectangle above it when
// that one spans exactly the same columns and reached the row above.
std::vector<FrameRect> CellRectangles() {
  std::vector<FrameRect> rects;
  std::vector<std::size_t> open, stillOpen;  // rectangles that reached the previous row
  for (int row = 0; row < kRows; ++row) {
    stillOpen.clear();
    const uint8_t* cells = &grid.cells[static_cast<std::size_t>(row) * kColumns];
    for (int column = 0; column < kColumns;) {
      if (!cells[column]) {
        ++column;
        continue;
      }
      const int first = column;
      while (column < kColumns && cells[column]) ++column;
      const FrameRect run{first * kCell, row * kCell, (column - first) * kCell, kCell};
      auto above = std::find_if(open.begin(), open.end(), [&](std::size_t i) {
        return rects[i].left == run.left && rects[i].width == run.width;
      });
      if (above != open.end()) {
        rects[*above].height += kCell;
        stillOpen.push_back(*above);
      } else {
        rects.push_back(run);
        stillOpen.push_back(rects.size() - 1);
      }
    }
    open.swap(stillOpen);
  }
  return rects;
}

// Two rectangles become their bounding box when they overlap or when the pixels it adds cost
// less than a rectangle of its own; until no pair is left to merge.
void MergeWhereCheaper(std::vector<FrameRect>& rects) {
  for (bool merged = true; merged;) {
    merged = false;
    for (std::size_t i = 0; i < rects.size() && !merged; ++i)
      for (std::size_t j = i + 1; j < rects.size() && !merged; ++j) {
        const FrameRect box = Union(rects[i], rects[j]);
        if (!Overlap(rects[i], rects[j]) &&
            Area(box) - Area(rects[i]) - Area(rects[j]) > kRectangleCost_px)
          continue;
        rects[i] = box;
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
        merged = true;
      }
  }
}

}  // namespace

void MarkFramePixel(int x, int y) {
  if (x < 0 || x >= kScreenWidth || y < 0 || y >= kScreenHeight) return;
  grid.cells[static_cast<std::size_t>(y >> kCellShift) * kColumns + (x >> kCellShift)] = 1;
  grid.any = true;
}

void MarkFrameArea(int left, int top, int right, int bottom) {
  left = std::max(left, 0), top = std::max(top, 0);
  right = std::min(right, kScreenWidth - 1), bottom = std::min(bottom, kScreenHeight - 1);
  if (left > right || top > bottom) return;
  for (int row = top >> kCellShift; row <= bottom >> kCellShift; ++row) {
    uint8_t* cells = &grid.cells[static_cast<std::size_t>(row) * kColumns];
    std::fill(cells + (left >> kCellShift), cells + (right >> kCellShift) + 1, uint8_t{1});
  }
  grid.any = true;
}

void MarkWholeFrame() {
  grid.whole = true;
  grid.any = true;
}

std::vector<FrameRect> TakeDamagedAreas(bool& whole) {
  whole = grid.whole;
  std::vector<FrameRect> rects;
  if (grid.whole) rects.push_back(FrameRect{0, 0, kScreenWidth, kScreenHeight});
  else if (grid.any) rects = CellRectangles();
  MergeWhereCheaper(rects);
  grid.cells.fill(0);
  grid.any = false;
  grid.whole = false;
  return rects;
}

bool AnyDamagedArea() { return grid.any; }

void ResetFrameDamage() {
  grid = DamageGrid{};
  grid.any = true;
}
