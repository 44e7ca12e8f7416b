// The bitmap files: any content drawn where and as the game draws its pictures ends in a
// picture, a blank or the run-time error exit, never a crash or a read outside a buffer.
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/fuzz_machine.h"
#include "toolkit/bitmap.h"
#include "toolkit/settings.h"

namespace {

// The heap holds the largest band of the game's own pictures (the credits') and little
// more, so that huge announced sizes end in error 203 quickly instead of drawing for long.
constexpr std::size_t kFuzzHeapCapacity = 33 * 1024;

constexpr const char* kName = "picture.bmp";

struct Placement {
  int16_t x, y;
  uint8_t transparentColour;
  int16_t scale;
  bool swapGreys;
};

// The game's transparent colours, scales and grey exchange (the toolbar strip's 7, the about
// box's credits with 0 and the greys exchanged, the icons' 3 at full and at half size), placed
// so that the screen's edges cut every side of a large picture: the pixels a picture shows cost
// the most, and a large one shows little near the bottom right corner.
constexpr Placement kPlacements[] = {
    {580, 420, 7, 100, false}, {600, 440, 0, 100, true}, {445, 370, 3, 100, false},
    {4, 5, 3, 50, false},      {-40, -20, 8, 50, true},
};

const Placement* current;

void DrawAtCurrent() {
  imageScaleX = current->scale;
  imageScaleY = current->scale;
  swapGreys = current->swapGreys;
  DrawBitmap(kName, current->x, current->y, current->transparentColour);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzz::BindMachineOnce(kFuzzHeapCapacity, true);
  ServeFileFromMemory(kName, data, size);
  for (const Placement& placement : kPlacements) {
    current = &placement;
    fuzz::RunLoader(DrawAtCurrent);
  }
  imageScaleX = 100;
  imageScaleY = 100;
  swapGreys = false;
  return 0;
}
