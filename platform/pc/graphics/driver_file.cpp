// Checking EGAVGA.BGI and reading its list of modes.
#include "platform/pc/graphics/driver_file.h"

#include <algorithm>

#include "platform/pc/graphics/library_files.h"

// Accepts a driver image only when its magic, version, mode count, exact length and checksum all
// agree, and fills the list only after that, so a refused image leaves it empty.
bool ParseDriverFile(const uint8_t* data, std::size_t size, std::vector<DriverMode>& modes) {
  modes.clear();
  if (size < kDriverHeaderBytes + 4) return false;
  if (!std::equal(kDriverMagic, kDriverMagic + 4, data) || data[4] != kDriverVersion) return false;
  const std::size_t count = data[5];
  if (count < 1 || count > kDriverLargestModeCount) return false;
  // One mode makes 14 + 8 + 4 = 26 bytes; the exact match keeps the entries read below inside the
  // image.
  if (size != kDriverHeaderBytes + count * kDriverModeBytes + 4) return false;
  if (ReadLe32(data + size - 4) != Crc32(data, size - 4)) return false;
  for (std::size_t i = 0; i < count; ++i) {
    const uint8_t* m = data + kDriverHeaderBytes + i * kDriverModeBytes;
    modes.push_back(DriverMode{m[0], m[1], ReadLe16(m + 2), ReadLe16(m + 4), m[6], m[7]});
  }
  return true;
}
