// The layouts of the library's two files, shared by the loaders and by the build's
// generators (tools/generators/fonts). data/library/README.md describes them for people.
// All numbers are little-endian; each file ends with the CRC-32 of every byte before it.
#pragma once

#include <cstddef>
#include <cstdint>

// LITT.CHR, the small stroked font:
//   0  4  magic "QCHR"           4  1  version
//   5  1  font units per pixel at the natural size
//   6  1  cap height (baseline to the top of the capitals, font units)
//   7  1  descent (baseline to the lowest descender)
//   8  2  glyph count N (1..256)  10 2  point count P
//   12    N glyph entries of 6 bytes: code, advance width, first point (16), point count (16)
//   then  P points of 2 bytes: x, y (signed; x from the glyph's left edge, y from the
//         baseline downwards); a point with x = -128 lifts the pen: the point after it
//         starts a new stroke, as does each glyph's first point
//   then  the CRC-32
constexpr uint8_t kStrokeFontMagic[4] = {'Q', 'C', 'H', 'R'};
constexpr uint8_t kStrokeFontVersion = 1;
constexpr std::size_t kStrokeFontHeaderBytes = 12;
constexpr std::size_t kStrokeGlyphEntryBytes = 6;
constexpr int8_t kPenUpMarker = -128;
constexpr std::size_t kStrokeFontLargestFile =
    kStrokeFontHeaderBytes + 256 * kStrokeGlyphEntryBytes + 0xFFFF * 2 + 4;

// EGAVGA.BGI, the VGA driver:
//   0  4  magic "QDRV"           4  1  version
//   5  1  mode count M (1..16)   6  8  driver name, ASCII, padded with zeros
//   14    M mode entries of 8 bytes: driver number, mode number, width (16), height (16),
//         colour count, video BIOS mode
//   then  the CRC-32
constexpr uint8_t kDriverMagic[4] = {'Q', 'D', 'R', 'V'};
constexpr uint8_t kDriverVersion = 1;
constexpr std::size_t kDriverHeaderBytes = 14;
constexpr std::size_t kDriverModeBytes = 8;
constexpr std::size_t kDriverLargestModeCount = 16;
constexpr std::size_t kDriverLargestFile =
    kDriverHeaderBytes + kDriverLargestModeCount * kDriverModeBytes + 4;

// CRC-32 (the polynomial EDB88320, reflected, starting and ending inverted).
inline uint32_t Crc32(const uint8_t* data, std::size_t size) {
  uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

inline uint16_t ReadLe16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t ReadLe32(const uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
