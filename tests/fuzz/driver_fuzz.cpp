// The driver file EGAVGA.BGI: any content is refused or read into at most 16 modes. Each
// input is read as it is and resealed (a right checksum on it).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/pc/graphics/driver_file.h"
#include "tests/fuzz/fuzz_machine.h"

namespace {

void Read(const uint8_t* data, std::size_t size) {
  static std::vector<DriverMode> modes;
  if (ParseDriverFile(data, size, modes) && modes.size() > kDriverLargestModeCount)
    __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  // The library refuses a larger file before reading it.
  if (size > kDriverLargestFile) return 0;
  Read(data, size);
  const std::vector<uint8_t>& resealed = fuzz::Resealed(data, size);
  Read(resealed.data(), resealed.size());
  return 0;
}
