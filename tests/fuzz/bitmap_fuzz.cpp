// Fuzz entry for the loaders of outside picture files: the bytes become a bitmap file drawn at
// full and half scale, and a piece file loaded into an image store. Any content must end in a
// picture, a blank or the run-time error exit, never a crash or a read outside a buffer.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/pc/heap.h"
#include "tests/toolkit/test_support.h"
#include "toolkit/bitmap.h"
#include "toolkit/settings.h"
#ifdef QUADRIVO_HAVE_PIECE_LOADER
#include "game/board.h"
#include "game/state.h"
#endif

using namespace test_support;

namespace {

// The heap is kept small so that huge announced sizes end in error 203 quickly instead of
// drawing for minutes; bands that fit are still drawn.
constexpr std::size_t kFuzzHeapCapacity = 64 * 1024;

struct FuzzFolder {
  FuzzFolder() { CopyLibraryFiles(dir.Path()); }
  TempFolder dir;
};

void DrawAndLoad() {
  if (!StartGraphicsMode()) return;
  imageScaleX = 100;
  imageScaleY = 100;
  DrawBitmap("fuzz.bmp", 0, 0, 3);
  imageScaleX = 50;
  imageScaleY = 50;
  swapGreys = true;
  DrawBitmap("fuzz.bmp", 630, -20, 8);
  imageScaleX = 100;
  imageScaleY = 100;
  swapGreys = false;
#ifdef QUADRIVO_HAVE_PIECE_LOADER
  uint8_t* store = static_cast<uint8_t*>(TakeBlock(kPieceImageBytes));
  LoadPieceImages("fuzz.pie", store);
  ReturnBlock(store, kPieceImageBytes);
#endif
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static FuzzFolder folder;
  HeadlessHost host;
  const std::vector<uint8_t> bytes(data, data + size);
  WriteFile(folder.dir.Path() / "fuzz.bmp", bytes);
  WriteFile(folder.dir.Path() / "fuzz.pie", bytes);
  MachineOptions options;
  options.directory = folder.dir.Str();
  options.heapCapacity = kFuzzHeapCapacity;
  ResetMachine(host, options);
  RunBody(DrawAndLoad);
  ResetHeap();  // a run that ended in a run-time error leaves its blocks taken
  imageScaleX = 100;
  imageScaleY = 100;
  swapGreys = false;
  return 0;
}
