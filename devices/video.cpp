// Palette, fade-out, text mode and keyboard flags through the video BIOS (int 10h) and the
// BIOS data area.
#include "devices/video.h"

#include <cstring>

#include "devices/mouse.h"
#include "platform/keyboard.h"
#include "platform/registers.h"
#include "platform/timer.h"
#include "platform/video_bios.h"

namespace {

// Red, green, blue of colours 0..5 (DAC entries 0..5) and 8..15 (entries 56..63).
const uint8_t StartPaletteLow[18] = {
    0, 0, 0, 0, 0, 32, 0, 32, 0, 0, 32, 32, 32, 0, 0, 32, 0, 32,
};
const uint8_t StartPaletteHigh[24] = {
    32, 32, 32, 0, 0, 63, 0, 63, 0, 0, 63, 63, 63, 0, 0, 63, 0, 63, 63, 63, 0, 63, 63, 63,
};

constexpr int kDacComponents = 256 * 3;

}  // namespace

void SetVideoMode(uint8_t mode) {
  Registers r;
  r.ax = MakeWord(0x00, mode);
  VideoInterrupt(r);
}

uint8_t ReadPaletteRegister(uint8_t paletteRegister) {
  Registers r;
  r.ax = 0x1007;
  r.bx = paletteRegister;
  VideoInterrupt(r);
  return High(r.bx);
}

void SetDacColour(uint8_t colour, uint8_t red, uint8_t green, uint8_t blue) {
  // Colours 6 and 8..15 do not use the DAC entry of their own number.
  uint8_t entry =
      (colour == 6 || (colour >= 8 && colour <= 15)) ? ReadPaletteRegister(colour) : colour;
  Registers r;
  r.ax = 0x1010;
  r.bx = entry;
  r.dx = MakeWord(red, 0);
  r.cx = MakeWord(green, blue);
  VideoInterrupt(r);
}

void SetDacBlock(const uint8_t* table, uint16_t first, uint16_t count) {
  Registers r;
  r.ax = 0x1012;
  r.bx = first;
  r.cx = count;
  r.esdx = const_cast<uint8_t*>(table);  // the BIOS only reads it
  VideoInterrupt(r);
}

void SetStartPalette() {
  SetDacBlock(StartPaletteLow, 0, 6);
  SetDacBlock(StartPaletteHigh, 56, 8);
  SetDacColour(6, 32, 32, 0);
  SetDacColour(7, 48, 48, 48);
}

void FadeOut(uint16_t steps, uint16_t delay_ms) {
  uint8_t dac[kDacComponents];
  Registers r;
  r.ax = 0x1017;
  r.bx = 0;
  r.cx = 256;
  r.esdx = dac;
  VideoInterrupt(r);

  // Every component falls by the same amount each step; what a step count does not divide
  // is left over until the final black.
  uint8_t decrement[kDacComponents] = {};
  if (steps > 0) {
    for (int i = 0; i < kDacComponents; ++i) decrement[i] = static_cast<uint8_t>(dac[i] / steps);
  }
  for (uint16_t s = 0; s < steps; ++s) {
    for (int i = 0; i < kDacComponents; ++i) dac[i] = static_cast<uint8_t>(dac[i] - decrement[i]);
    SetDacBlock(dac, 0, 256);
    WaitMilliseconds(delay_ms);
  }
  std::memset(dac, 0, sizeof dac);
  SetDacBlock(dac, 0, 256);
}

void SetKeyboardFlags(uint8_t flags) { WriteKeyboardFlags(flags); }

void VideoStart() { MouseReset(); }
