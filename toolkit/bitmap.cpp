// 16-colour bitmap files drawn pixel by pixel in bands of 100 stored rows, and a one-byte
// file read.
#include "toolkit/bitmap.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "common/helpers.h"
#include "platform/dos.h"
#include "platform/graph.h"
#include "platform/heap.h"
#include "toolkit/settings.h"

// File colour index to screen colour: bits 0 and 2 (red and blue) exchanged.
const uint8_t BitmapColourMap[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

namespace {

constexpr uint32_t kWidthOffset = 18;
constexpr uint32_t kPixelOffset = 118;
constexpr int32_t kBandRows = 100;

// What one band needs to be drawn: the picture's geometry and where the band lies in it.
struct BandPlace {
  int32_t x, y;
  uint32_t width, height, paddedWidth;
  int32_t band, bandRows;
  uint8_t transparentColour;
};

uint8_t ScreenColour(uint8_t fileIndex) {
  uint8_t colour = BitmapColourMap[fileIndex & 15];
  if (swapGreys) {
    if (colour == 7) {
      colour = 8;
    } else if (colour == 8) {
      colour = 7;
    }
  }
  return colour;
}

// The screen row of the band's lowest stored row (rows are stored from the bottom up), and
// how many rows above it the band reaches.
int32_t BandBottom(const BandPlace& p) {
  return p.y + (static_cast<int32_t>(p.height) - 1) * imageScaleY / 100 - p.band * imageScaleY;
}
int32_t BandLastRow(const BandPlace& p) { return (p.bandRows - 1) * imageScaleY / 100; }

// Draws one unpacked band, from its lowest row upwards, each row from left to right. Only the
// pixels that land on the screen (the viewport is always the whole screen) are visited, so a
// huge announced size costs no more drawing than a picture that fills the screen.
void DrawBand(const uint8_t* unpacked, const BandPlace& p) {
  const int32_t scaleX = imageScaleX;
  const int32_t scaleY = imageScaleY;
  const int32_t lastRow = BandLastRow(p);
  const int32_t lastColumn = (static_cast<int32_t>(p.paddedWidth) - 1) * scaleX / 100;
  const int32_t top = BandBottom(p);
  // Screen row top - k, screen column x + l; l against the file's own width leaves out the
  // padding columns.
  const int32_t firstK = std::max<int32_t>(0, top - GetMaxY());
  const int32_t endK = std::min<int32_t>(lastRow, top);
  const int32_t firstL = std::max<int32_t>(0, -p.x);
  const int32_t endL =
      std::min<int32_t>({lastColumn, static_cast<int32_t>(p.width) - 1, GetMaxX() - p.x});
  for (int32_t k = firstK; k <= endK; ++k) {
    const int64_t sourceRow = int64_t{100} * k / scaleY;  // 64 bits: no scale can overflow
    const uint8_t* row = unpacked + static_cast<uint32_t>(sourceRow) * p.paddedWidth;
    for (int32_t l = firstL; l <= endL; ++l) {
      uint8_t colour = ScreenColour(row[int64_t{100} * l / scaleX]);
      if (colour != p.transparentColour) PutPixel(p.x + l, top - k, colour);
    }
  }
}

// Reads, unpacks and draws one band; both buffers are given back before the next band.
void ReadAndDrawBand(DosFile& file, const BandPlace& p) {
  const uint32_t packedSize = p.paddedWidth / 2 * static_cast<uint32_t>(p.bandRows);
  const uint32_t unpackedSize = p.paddedWidth * static_cast<uint32_t>(p.bandRows);

  uint8_t* packed = static_cast<uint8_t*>(TakeBlock(packedSize));
  // What a short file does not supply reads as colour index 0.
  std::memset(packed, 0, packedSize);
  ReadBytes(file, packed, packedSize);

  uint8_t* unpacked = static_cast<uint8_t*>(TakeBlock(unpackedSize));
  for (uint32_t j = 0; j < packedSize; ++j) {
    unpacked[2 * j] = static_cast<uint8_t>(packed[j] >> 4);
    unpacked[2 * j + 1] = static_cast<uint8_t>(packed[j] & 15);
  }
  ReturnBlock(packed, packedSize);

  DrawBand(unpacked, p);
  ReturnBlock(unpacked, unpackedSize);
}

}  // namespace

uint8_t ReadFileByte(std::string_view name, uint16_t offset) {
  DosFile file;
  OpenForReading(file, name);
  SeekTo(file, offset);
  uint8_t value = 0;  // what a file that ends before the offset gives
  ReadBytes(file, &value, 1);
  CloseFile(file);
  return value;
}

void DrawBitmap(std::string_view name, int16_t x, int16_t y, uint8_t transparentColour) {
  if (!FileExists(name)) return;
  // A scale below 1 would divide by zero; nothing sensible can be drawn at it.
  if (imageScaleX < 1 || imageScaleY < 1) return;

  DosFile file;
  OpenForReading(file, name);
  SeekTo(file, kWidthOffset);
  uint8_t header[8] = {};
  ReadBytes(file, header, sizeof header);

  BandPlace p;
  p.x = x;
  p.y = y;
  p.transparentColour = transparentColour;
  p.width = static_cast<uint32_t>(header[0] | header[1] << 8);
  p.height = static_cast<uint32_t>(header[4] | header[5] << 8);
  // Rows fill whole 32-bit words: 8 pixels. 32 bits, since 65535 rounds up past 16.
  p.paddedWidth = p.width % 8 == 0 ? p.width : p.width + 8 - p.width % 8;

  SeekTo(file, kPixelOffset);
  // Once the heap has served the first band it serves every later one (none is larger), so
  // a later band that lies wholly below the screen is passed over unread, and the drawing ends
  // at the first band above it: a huge announced height costs no more than a full screen.
  const uint32_t bandBytes = p.paddedWidth / 2 * kBandRows;
  const int32_t lastBand = static_cast<int32_t>(p.height) / kBandRows;
  const int32_t screenBottom = GetMaxY();
  bool skipped = false;
  for (int32_t b = 0; b <= lastBand; ++b) {
    p.band = b;
    p.bandRows = b == lastBand ? static_cast<int32_t>(p.height) % kBandRows : kBandRows;
    if (p.bandRows == 0) break;
    if (b > 0 && BandBottom(p) < 0) break;
    if (b > 0 && BandBottom(p) - BandLastRow(p) > screenBottom) {
      skipped = true;
      continue;
    }
    if (skipped) SeekTo(file, kPixelOffset + static_cast<uint32_t>(b) * bandBytes);
    skipped = false;
    ReadAndDrawBand(file, p);
  }
  CloseFile(file);
}
