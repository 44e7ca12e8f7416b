// What the fuzz targets share: one machine on the headless host, bound at the first input
// with the build's data folder as its current directory, and the loader's run as the program
// runs it. Each target serves its input from memory and resets only what its loader touches.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "hosts/headless/headless_host.h"
#include "platform/graph.h"
#include "platform/pc/dos.h"
#include "platform/pc/graphics/library_files.h"
#include "platform/pc/heap.h"
#include "platform/pc/machine.h"

namespace fuzz {

// Binds the machine once, with a heap of the given capacity; with graphics, the graphics mode
// is started from the build's library files.
inline void BindMachineOnce(std::size_t heapCapacity, bool graphics) {
  static HeadlessHost host;
  static bool bound = false;
  if (bound) return;
  bound = true;
  MachineOptions options;
  options.directory = QUADRIVO_DIST_DIR;
  options.heapCapacity = heapCapacity;
  ResetMachine(host, options);
  if (!graphics) return;
  int driver = VGA, mode = VGAHi;
  InitGraph(driver, mode, "");
  if (GraphResult() != grOk) __builtin_trap();  // the build's library files are missing
}

// Runs a loader as the program's body: a run-time error ends it with its exit code, closing
// its files; the blocks it had taken are given back as a new program start would.
inline int RunLoader(void (*loader)()) {
  const int code = RunProgram(loader);
  if (BlocksInUse() != 0) ResetHeap(LargestFreeBlock() + BytesInUse());  // the same capacity
  return code;
}

// The input with its last four bytes replaced by the checksum of the others, as the library's
// files end: mutations then reach the checks behind the checksum. Empty when it is too short.
inline const std::vector<uint8_t>& Resealed(const uint8_t* data, std::size_t size) {
  static std::vector<uint8_t> bytes;
  bytes.assign(data, data + size);
  if (size < 4) {
    bytes.clear();
    return bytes;
  }
  const uint32_t crc = Crc32(data, size - 4);
  for (std::size_t i = 0; i < 4; ++i) bytes[size - 4 + i] = static_cast<uint8_t>(crc >> (8 * i));
  return bytes;
}

}  // namespace fuzz
