// The frame's composition and the pointer's part of its damage.
#include "platform/pc/frame.h"

#include <algorithm>

#include "platform/pc/mouse_driver.h"
#include "platform/pc/vga.h"

namespace {

// Builds a host's picture from the VGA's colour indices with the pointer over them, and adds the
// pointer's share to the damage. PointerNow tells where the pointer stands; ComposeRow draws from
// it, while the damage side compares it with the place kept from the last take. Taking the damage
// clears the notes, so the returned rectangles are the one record of what to compose next.
// ResetFrame puts the kept place and the pointer switch back to their first state.
constexpr uint8_t kGraphicsMode = 0x12;
constexpr int kPointerSize = 16;

// The pointer as the last take left it on the screen.
struct PointerPlace {
  bool shown = false;
  int left = 0, top = 0;
  // Takes part in the comparison, so a pointer that stays put still counts as changed when the
  // driver's generation differs.
  uint64_t generation = 0;
  bool operator==(const PointerPlace&) const = default;
};
PointerPlace taken;
bool pointerInFrame = true;

PointerPlace PointerNow() {
  // Every hidden state gives the same default place, so moving a hidden pointer makes no damage.
  if (vga.mode != kGraphicsMode || !MousePointerShown() || !pointerInFrame) return PointerPlace{};
  return PointerPlace{true, mouseDriver.x - mouseDriver.hotX, mouseDriver.y - mouseDriver.hotY,
                      mouseDriver.generation};
}

// The edges passed on are inclusive, hence the - 1. A pointer at left -5 asks for -5..10, which
// MarkFrameArea clips to 0..10.
void MarkPointer(const PointerPlace& place) {
  if (place.shown)
    MarkFrameArea(place.left, place.top, place.left + kPointerSize - 1,
                  place.top + kPointerSize - 1);
}

// One row of the area at scale 1: the colours, and the pointer's pixels over them.
void ComposeRow(const FrameRect& area, int y, const std::array<uint32_t, 16>& colours,
                uint32_t* out) {
  // Nothing is clipped here: the area must already lie on the screen.
  const uint8_t* in = &vga.pixels[static_cast<std::size_t>(y) * kScreenWidth + area.left];
  for (int x = 0; x < area.width; ++x) out[x] = colours[in[x] & 15];
  const PointerPlace pointer = PointerNow();
  const int row = y - pointer.top;
  if (!pointer.shown || row < 0 || row >= kPointerSize) return;
  // The pointer's columns are cut to the area: with the area at 8..15 and the pointer at 4..19, x
  // runs from 8 to 15 and the pointer's columns from 4 to 11.
  const int first = std::max(area.left, pointer.left);
  const int end = std::min(area.left + area.width, pointer.left + kPointerSize);
  for (int x = first; x < end; ++x)
    out[x - area.left] =
        colours[ComposePointerPixel(in[x - area.left], row, x - pointer.left) & 15];
}

}  // namespace

std::array<uint32_t, 16> FrameColours(const PixelLayout& layout) {
  std::array<uint32_t, 16> colours;
  for (int index = 0; index < 16; ++index) {
    const uint32_t rgb = vga.mode == kGraphicsMode ? VgaColourRgb(static_cast<uint8_t>(index)) : 0;
    // With red at shift 0 and blue at 16, 0x123456 becomes 0x563412 before the opaque bits are
    // added.
    colours[index] = layout.opaque | ((rgb >> 16 & 0xFF) << layout.redShift) |
                     ((rgb >> 8 & 0xFF) << layout.greenShift) | ((rgb & 0xFF) << layout.blueShift);
  }
  return colours;
}

void ComposeFrameArea(const FrameRect& area, int scale, const std::array<uint32_t, 16>& colours,
                      uint32_t* out, std::ptrdiff_t pitch) {
  if (scale == 1) {
    for (int y = 0; y < area.height; ++y) ComposeRow(area, area.top + y, colours, out + y * pitch);
    return;
  }
  // Holds one unscaled row, so area.width must not exceed kScreenWidth.
  std::array<uint32_t, kScreenWidth> row;
  for (int y = 0; y < area.height; ++y) {
    ComposeRow(area, area.top + y, colours, row.data());
    // Row y of the area starts y * scale rows down: row 2 at scale 3 starts at 6 * pitch. It is
    // widened once and then copied to the rows below it.
    uint32_t* first = out + static_cast<std::ptrdiff_t>(y) * scale * pitch;
    for (int x = 0; x < area.width; ++x) std::fill_n(first + x * scale, scale, row[x]);
    for (int copy = 1; copy < scale; ++copy)
      std::copy_n(first, area.width * scale, first + copy * pitch);
  }
}

FrameDamage TakeFrameDamage() {
  const PointerPlace now = PointerNow();
  if (!(now == taken)) {
    // The old place needs repainting to remove the pointer, the new one to show it. Both must be
    // marked before TakeDamagedAreas, which empties the grid.
    MarkPointer(taken);
    MarkPointer(now);
    taken = now;
  }
  FrameDamage damage;
  damage.rects = TakeDamagedAreas(damage.whole);
  return damage;
}

bool FrameDamaged() { return AnyDamagedArea() || !(PointerNow() == taken); }

void ShowPointerInFrame(bool shown) { pointerInFrame = shown; }

bool PointerAsPicture(PointerPicture& picture) {
  // The ShowPointerInFrame switch is not consulted, so the picture is available while the frame
  // leaves the pointer out.
  if (vga.mode != kGraphicsMode || !MousePointerShown()) return false;
  picture.x = mouseDriver.x;
  picture.y = mouseDriver.y;
  picture.hotX = mouseDriver.hotX;
  picture.hotY = mouseDriver.hotY;
  for (int row = 0; row < kPointerSize; ++row) {
    for (int col = 0; col < kPointerSize; ++col) {
      // Over black and over white: a pixel that keeps both shows the screen, one that gives
      // the same index over both shows that index, and one that swaps them inverts.
      const uint8_t overBlack = ComposePointerPixel(0, row, col) & 15;
      const uint8_t overWhite = ComposePointerPixel(15, row, col) & 15;
      int8_t& pixel = picture.pixels[static_cast<std::size_t>(row * kPointerSize + col)];
      if (overBlack == 0 && overWhite == 15) {
        pixel = -1;
        continue;
      }
      // Over black and white, 0 and 15 show the screen and 7 and 7 show colour 7, but 15 and 0
      // invert and end the attempt, leaving the picture partly filled.
      if (overBlack != overWhite) return false;
      const int x = picture.x - picture.hotX + col, y = picture.y - picture.hotY + row;
      // See-through pixels never get this far, so they may hang over the screen's edge.
      if (x < 0 || x >= kScreenWidth || y < 0 || y >= kScreenHeight) return false;
      pixel = static_cast<int8_t>(overBlack);
    }
  }
  return true;
}

void ResetFrame() {
  ResetFrameDamage();
  taken = PointerPlace{};
  pointerInFrame = true;
}
