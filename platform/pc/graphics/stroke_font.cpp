// Reading LITT.CHR, and the size scale of the stroked font.
#include "platform/pc/graphics/stroke_font.h"

#include <algorithm>
#include <utility>

#include "platform/pc/graphics/library_files.h"

namespace {

// Sizes 1..10 against the natural size 4; 5 and 6 are 4/3 and 5/3 of it.
constexpr SizeScale kSizeScales[10] = {{1, 4}, {1, 3}, {2, 3}, {1, 1}, {4, 3},
                                       {5, 3}, {2, 1}, {7, 3}, {8, 3}, {3, 1}};

}  // namespace

// The clamp keeps the index within 0..9: size 0 counts as 1 and gives 1/4, size 12 counts as 10
// and gives 3/1.
SizeScale StrokeSizeScale(int charSize) { return kSizeScales[std::clamp(charSize, 1, 10) - 1]; }

// The glyphs are built in a local font and moved out only at the end, so a failure halfway leaves
// the caller's font at its defaults.
bool ParseStrokeFont(const uint8_t* data, std::size_t size, StrokeFont& font) {
  font = StrokeFont{};
  if (size < kStrokeFontHeaderBytes + 4) return false;
  if (!std::equal(kStrokeFontMagic, kStrokeFontMagic + 4, data) || data[4] != kStrokeFontVersion)
    return false;
  const std::size_t glyphCount = ReadLe16(data + 8), pointCount = ReadLe16(data + 10);
  const std::size_t entries = kStrokeFontHeaderBytes,
                    points = entries + glyphCount * kStrokeGlyphEntryBytes;
  // The exact size match keeps the later reads of glyph entries and points inside the data.
  if (glyphCount < 1 || glyphCount > 256 || size != points + pointCount * 2 + 4) return false;
  if (ReadLe32(data + size - 4) != Crc32(data, size - 4)) return false;
  if (data[5] < 1 || data[6] < 1) return false;

  StrokeFont read;
  read.unitsPerPixel = data[5];
  read.capHeight = data[6];
  read.descent = data[7];
  for (std::size_t g = 0; g < glyphCount; ++g) {
    const uint8_t* e = data + entries + g * kStrokeGlyphEntryBytes;
    const std::size_t first = ReadLe16(e + 2), count = ReadLe16(e + 4);
    StrokeGlyph& glyph = read.glyphs[e[0]];
    // A character code listed twice, or a run reaching past the point table, rejects the whole
    // font.
    if (glyph.present || first + count > pointCount) return false;
    glyph.present = true;
    glyph.width = e[1];
    // Markers are not stored, so this index can differ from the file's.
    glyph.first = static_cast<uint32_t>(read.points.size());
    bool penDown = false;
    for (std::size_t p = first; p < first + count; ++p) {
      const int8_t x = static_cast<int8_t>(data[points + 2 * p]);
      const int8_t y = static_cast<int8_t>(data[points + 2 * p + 1]);
      // The marker's y is ignored. Points A, B, marker, C, D are stored as A up, B down, C up, D
      // down, with count 4.
      if (x == kPenUpMarker) {
        penDown = false;
        continue;
      }
      read.points.push_back(StrokePoint{x, y, penDown});
      penDown = true;
    }
    glyph.count = static_cast<uint32_t>(read.points.size()) - glyph.first;
  }
  font = std::move(read);
  return true;
}
