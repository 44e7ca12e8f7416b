// The drawing hot paths on the headless host, with the machine started as the program starts
// it and the data files of the build.
#include <benchmark/benchmark.h>

#include "devices/mouse.h"
#include "game/board.h"
#include "game/board_layout.h"
#include "game/state.h"
#include "hosts/headless/headless_host.h"
#include "platform/pc/graph.h"
#include "platform/pc/heap.h"
#include "platform/pc/vga.h"
#include "screen/main_screen.h"
#include "screen/move_list.h"
#include "tests/support/machine_start.h"
#include "toolkit/bitmap.h"
#include "toolkit/graphics_start.h"
#include "toolkit/settings.h"

namespace {

HeadlessHost host;

// The baseline of the drawing figures: every pixel of the screen written once.
void BM_BaselineScreenFill(benchmark::State& state) {
  uint8_t colour = 0;
  for (auto _ : state) {
    vga.pixels.fill(colour);
    colour ^= 7;
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_BaselineScreenFill)->Unit(benchmark::kMicrosecond);

void BM_DrawMainScreen(benchmark::State& state) {
  StartMachineBeforeTheMainScreen(host);
  for (auto _ : state) {
    vga.pixels.fill(0);
    DrawMainScreen();
  }
  if (VgaPixel(41, 371) != DarkSquareColour) state.SkipWithError("no board drawn");
}
BENCHMARK(BM_DrawMainScreen)->Unit(benchmark::kMicrosecond);

// A white knight on b1, over its dark square.
void BM_DrawPieceImage(benchmark::State& state) {
  StartMachineBeforeTheMainScreen(host);
  DrawMainScreen();
  int code = 3;
  for (auto _ : state) {
    DrawPieceImage(static_cast<int16_t>(code), 83, 373);
    code = code == 3 ? -3 : 3;  // alternate colours so every draw changes pixels
  }
}
BENCHMARK(BM_DrawPieceImage);

// The about box's picture, as the about box draws it.
void BM_DrawBitmapCredits(benchmark::State& state) {
  StartMachineBeforeTheMainScreen(host);
  DrawMainScreen();
  for (auto _ : state) {
    swapGreys = true;
    DrawBitmap("credits.log", 215, 125, 0);
    swapGreys = false;
    vga.pixels[125 * kScreenWidth + 215] ^= 1;  // a change, so the next draw writes again
  }
}
BENCHMARK(BM_DrawBitmapCredits)->Unit(benchmark::kMicrosecond);

// White's move 11 on a full list: every line goes up one and the move is written at the bottom.
void BM_MoveListScroll(benchmark::State& state) {
  StartMachineBeforeTheMainScreen(host);
  DrawMainScreen();
  game.sideToMove = 0;
  game.moveNumber = 11;
  game.undoAvailable = true;
  game.lastMove = "Pe2- e4 ";
  for (auto _ : state) AddMoveToList();
}
BENCHMARK(BM_MoveListScroll)->Unit(benchmark::kMicrosecond);

}  // namespace
