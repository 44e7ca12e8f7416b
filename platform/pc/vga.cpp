// The VGA's memory and the video BIOS functions the program issues.
#include "platform/pc/vga.h"

#include <algorithm>

#include "platform/pc/bus.h"
#include "platform/pc/frame_damage.h"
#include "platform/pc/host.h"
#include "platform/pc/timer.h"

VgaState vga;

namespace {

constexpr uint8_t kTextMode = 0x03;
constexpr uint8_t kGraphicsMode = 0x12;
constexpr uint8_t kKeepScreenBit = 0x80;  // AL bit 7 on a mode set: do not clear video memory

// Palette registers of the 16-colour modes: colour 6 takes the brown entry 20 and the bright
// colours 8..15 the entries 56..63 of the 64-colour set.
constexpr std::array<uint8_t, 16> kStandardPaletteRegisters = {0,  1,  2,  3,  4,  5,  20, 7,
                                                               56, 57, 58, 59, 60, 61, 62, 63};

// Entry n of the 64-colour set: bits 2, 1, 0 add 42 to red, green, blue; bits 5, 4, 3 add 21.
DacEntry StandardDacEntry(int n) {
  if (n >= 64) return DacEntry{};  // no palette register of these modes selects 64..255
  auto component = [n](int primaryBit, int secondaryBit) {
    return static_cast<uint8_t>(((n >> primaryBit) & 1) * 42 + ((n >> secondaryBit) & 1) * 21);
  };
  return DacEntry{component(2, 5), component(1, 4), component(0, 3)};
}

void LoadStandardColours() {
  vga.paletteRegisters = kStandardPaletteRegisters;
  for (int n = 0; n < 256; ++n) vga.dac[n] = StandardDacEntry(n);
}

void SetVideoMode(uint8_t al) {
  const uint8_t mode = al & ~kKeepScreenBit;
  if (mode != kTextMode && mode != kGraphicsMode) return;  // the only modes this adapter offers
  vga.mode = mode;
  LoadStandardColours();
  if (!(al & kKeepScreenBit)) {
    vga.pixels.fill(0);
    ++vga.screenClears;
  }
  ++vga.generation;
  MarkWholeFrame();
  CurrentHost().VideoModeChanged(mode);
  NoteScreenChange();
}

void SetDacEntry(int entry, uint8_t red, uint8_t green, uint8_t blue) {
  DacEntry value{static_cast<uint8_t>(red & 63), static_cast<uint8_t>(green & 63),
                 static_cast<uint8_t>(blue & 63)};
  DacEntry& d = vga.dac[entry & 0xFF];
  if (d.red == value.red && d.green == value.green && d.blue == value.blue) return;
  d = value;
  ++vga.generation;
  // Every pixel of a colour index that selects the entry changes its colour.
  const auto& registers = vga.paletteRegisters;
  if (std::find(registers.begin(), registers.end(), entry & 0xFF) != registers.end())
    MarkWholeFrame();
  NoteScreenChange();
}

// Blocks are cut at entry 255 so that a long count never reads or writes past the table.
int BlockLength(uint16_t first, uint16_t count) {
  return first >= 256 ? 0 : std::min<int>(count, 256 - first);
}

void SetDacBlock(uint16_t first, uint16_t count, const uint8_t* table) {
  if (!table) return;
  for (int i = 0; i < BlockLength(first, count); ++i)
    SetDacEntry(first + i, table[3 * i], table[3 * i + 1], table[3 * i + 2]);
}

void ReadDacBlock(uint16_t first, uint16_t count, uint8_t* table) {
  if (!table) return;
  for (int i = 0; i < BlockLength(first, count); ++i) {
    const DacEntry& d = vga.dac[first + i];
    table[3 * i] = d.red;
    table[3 * i + 1] = d.green;
    table[3 * i + 2] = d.blue;
  }
}

}  // namespace

void ResetVga() {
  vga.pixels.fill(0);
  ++vga.screenClears;
  vga.mode = kTextMode;
  LoadStandardColours();
  ++vga.generation;
  MarkWholeFrame();
}

void VideoInterrupt(Registers& r) {
  PollPoint();
  if (High(r.ax) == 0x00) {  // set video mode AL
    SetVideoMode(Low(r.ax));
    return;
  }
  switch (r.ax) {
    case 0x1007:  // read palette register BL into BH
      r.bx = MakeWord(Low(r.bx) < 16 ? vga.paletteRegisters[Low(r.bx)] : 0, Low(r.bx));
      break;
    case 0x1010:  // set DAC entry BX to DH red, CH green, CL blue
      SetDacEntry(r.bx, High(r.dx), High(r.cx), Low(r.cx));
      break;
    case 0x1012:  // set CX DAC entries from BX on, from the table at ES:DX
      SetDacBlock(r.bx, r.cx, static_cast<const uint8_t*>(r.esdx));
      break;
    case 0x1017:  // read CX DAC entries from BX on into the table at ES:DX
      ReadDacBlock(r.bx, r.cx, static_cast<uint8_t*>(r.esdx));
      break;
    default: break;
  }
}

void VgaSetPixel(int x, int y, uint8_t colour) {
  if (x < 0 || x >= kScreenWidth || y < 0 || y >= kScreenHeight) return;
  uint8_t& p = vga.pixels[y * kScreenWidth + x];
  colour &= 0x0F;
  if (p == colour) return;
  p = colour;
  MarkFramePixel(x, y);
  ++vga.generation;
  NoteScreenChange();
}

void VgaPixelsChanged() {
  MarkWholeFrame();
  ++vga.generation;
  NoteScreenChange();
}

void VgaAreaChanged(int left, int top, int right, int bottom) {
  MarkFrameArea(left, top, right, bottom);
  ++vga.generation;
  NoteScreenChange();
}

uint32_t VgaColourRgb(uint8_t colourIndex) {
  const DacEntry& d = vga.dac[vga.paletteRegisters[colourIndex & 0x0F]];
  return (uint32_t{ExpandComponent(d.red)} << 16) | (uint32_t{ExpandComponent(d.green)} << 8) |
         ExpandComponent(d.blue);
}
