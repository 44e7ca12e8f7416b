// The VGA: a 640 x 480 array of colour indices, 16 palette registers, the 256-entry DAC,
// and the video BIOS (interrupt 10h) that programs them.
#pragma once

#include <array>
#include <cstdint>

#include "platform/pc/screen_size.h"
#include "platform/video_bios.h"

struct DacEntry {
  uint8_t red = 0, green = 0, blue = 0;  // 6-bit components, 0..63
};

struct VgaState {
  std::array<uint8_t, kScreenWidth * kScreenHeight> pixels{};  // colour indices 0..15
  std::array<uint8_t, 16> paletteRegisters{};                  // colour index -> DAC entry
  std::array<DacEntry, 256> dac{};
  uint8_t mode = 3;           // 3: 80 x 25 text, 0x12: 640 x 480 x 16
  uint64_t generation = 0;    // grows whenever anything visible changes
  uint64_t screenClears = 0;  // grows whenever a mode set or a reset clears the pixels
};
// Both modes load the same standard colours: palette registers 0..5, 20, 7, 56..63 and DAC
// entries 0..63 holding the 64-colour set (bits 2, 1, 0 add 42 to red, green, blue; bits 5, 4,
// 3 add 21), entries 64..255 black (no palette register of these modes selects them). Every
// visible change also reaches the host through NoteScreenChange (machine.h).

extern VgaState vga;

// Resets the VGA to text mode 3 with its standard DAC.
void ResetVga();

// Pixel access for the graphics library; x, y must be on the screen.
inline uint8_t VgaPixel(int x, int y) { return vga.pixels[y * kScreenWidth + x]; }
// Off-screen coordinates are ignored. Writing the colour a pixel already has changes nothing.
void VgaSetPixel(int x, int y, uint8_t colour);
// For code that writes vga.pixels directly: call once after a batch of writes, with the area
// written (inclusive edges) when it is known.
void VgaPixelsChanged();
void VgaAreaChanged(int left, int top, int right, int bottom);

// 6-bit DAC component to 8-bit display component (0 -> 0, 63 -> 255).
inline uint8_t ExpandComponent(uint8_t v6) {
  v6 &= 63;
  return static_cast<uint8_t>((v6 << 2) | (v6 >> 4));
}

// The colour a player sees for a colour index, as 0xRRGGBB.
uint32_t VgaColourRgb(uint8_t colourIndex);
