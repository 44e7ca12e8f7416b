// The small stroked font as the library holds it once LITT.CHR is read and checked.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

struct StrokePoint {
  int8_t x = 0, y = 0;   // font units: x from the glyph's left edge, y from the baseline, down
  bool penDown = false;  // false: the pen moves here without drawing
};

struct StrokeGlyph {
  bool present = false;
  uint8_t width = 0;              // the advance, in font units
  uint32_t first = 0, count = 0;  // its points in StrokeFont::points
};

struct StrokeFont {
  int unitsPerPixel = 3;  // font units per pixel at the natural size (4)
  int capHeight = 21;     // baseline to the top of the capitals, in font units
  int descent = 7;        // baseline to the lowest descender
  std::array<StrokeGlyph, 256> glyphs{};
  std::vector<StrokePoint> points;
};

// Reads a LITT.CHR image; false (font left empty) when it is damaged in any way.
bool ParseStrokeFont(const uint8_t* data, std::size_t size, StrokeFont& font);

// The character size's scale against the natural size: multiplier and divisor for sizes
// 1..10 (sizes outside are taken as the nearest one).
struct SizeScale {
  int mul, div;
};
SizeScale StrokeSizeScale(int charSize);
