// The frame: the picture a player sees, composed the same way for every host from the VGA's
// colour indices, the colours they show now and the mouse pointer over them; and its damage,
// the parts that changed since a host last took them (the written areas, frame_damage.h, and
// the pointer's places), so that a host sends only those.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/pc/frame_damage.h"

// Where a host's 32-bit pixel keeps red, green and blue (8 bits each), and the bits it always
// sets (an opaque alpha).
struct PixelLayout {
  int redShift = 16, greenShift = 8, blueShift = 0;
  uint32_t opaque = 0;
};

// The 16 colours the colour indices show now, in a host's layout; all black in the text mode,
// whose screen a host shows elsewhere.
std::array<uint32_t, 16> FrameColours(const PixelLayout& layout);

// Writes the area of the frame (on the screen) with each pixel as scale x scale pixels: out is
// where the area's top-left pixel goes, pitch the distance from one row of out to the next, in
// pixels. In the graphics mode the pointer is composed over the colours where it is shown.
void ComposeFrameArea(const FrameRect& area, int scale, const std::array<uint32_t, 16>& colours,
                      uint32_t* out, std::ptrdiff_t pitch);

// What changed since the last take: the areas written, the pointer's old and new places when
// it moved, changed its shape or was shown or hidden. Neighbouring areas are merged where one
// larger rectangle costs less to send than two (frame_damage.h).
struct FrameDamage {
  bool whole = false;            // everything: rects holds the whole screen
  std::vector<FrameRect> rects;  // do not overlap; empty when nothing changed
};
FrameDamage TakeFrameDamage();
// Is there anything to take? Cheap enough to ask at every poll.
bool FrameDamaged();

// A host whose player has no pointer to see (a finger playing on a touch screen) leaves it
// out of the frame; its place is then damaged as when the program hides it. On by default.
void ShowPointerInFrame(bool shown);

// The pointer as a picture of its own, for a host whose window system can draw it over the
// frame exactly: its top-left pixel on the screen and, for each of its 16 x 16 pixels, -1 where
// the screen shows through or the colour index it shows.
struct PointerPicture {
  int x = 0, y = 0;        // the mouse driver's position, the hot spot's screen pixel
  int hotX = 0, hotY = 0;  // the hot spot within the picture
  std::array<int8_t, 256> pixels{};
  bool operator==(const PointerPicture&) const = default;
};
// False when no such picture shows what the frame would: the pointer is hidden or the mode is
// not the graphics mode, a pixel inverts what is under it, or a pixel it shows lies off the
// screen (the frame cuts the pointer at the screen's edge).
bool PointerAsPicture(PointerPicture& picture);

// Power-on: everything is new to the next take.
void ResetFrame();
