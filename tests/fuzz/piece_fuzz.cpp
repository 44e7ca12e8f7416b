// The piece file: any content loads into the image store, or ends in the run-time error exit.
#include <array>
#include <cstddef>
#include <cstdint>

#include "game/board.h"
#include "game/state.h"
#include "tests/fuzz/fuzz_machine.h"

namespace {

std::array<uint8_t, kPieceImageBytes> store;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzz::BindMachineOnce(kDefaultHeapCapacity, false);
  ServeFileFromMemory(PieceFile, data, size);
  fuzz::RunLoader([] { LoadPieceImages(PieceFile, store.data()); });
  return 0;
}
