// quadrivo-bare-window: the least a window program on SDL does, as the baseline of the window
// figures: SDL's video started, a 1280 x 960 window with a renderer and a 640 x 480 streaming
// texture, one picture presented; then it sleeps in SDL's event wait and presents again for
// every key and pointer move, until Escape or the window closes. It renders as SDL chooses
// unless --software is given (the software renderer on the window's own surface). With
// QUADRIVO_TRACE_PRESENT=FILE it writes the game's trace lines ("<ms> present <processor
// microseconds>", "<ms> key <scan code>").
#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "tools/measuring/figures/trace_clock.h"

namespace {

std::FILE* trace = nullptr;

// A whole new picture each time (a band that moves), converted as the game converts its own.
void Present(SDL_Renderer* renderer, SDL_Texture* texture, std::vector<uint8_t>& indices,
             int frame) {
  const double cpuStart_us = ThreadCpu_us();
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x)
      indices[y * 640 + x] = static_cast<uint8_t>(((x + frame) / 40 + y / 40) & 15);
  }
  void* texels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture, nullptr, &texels, &pitch) == 0) {
    for (int y = 0; y < 480; ++y) {
      uint32_t* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(texels) + y * pitch);
      for (int x = 0; x < 640; ++x) out[x] = 0xFF000000u | (indices[y * 640 + x] * 0x111111u);
    }
    SDL_UnlockTexture(texture);
  }
  SDL_RenderClear(renderer);
  SDL_RenderCopy(renderer, texture, nullptr, nullptr);
  SDL_RenderPresent(renderer);
  if (trace) {
    std::fprintf(trace, "%.3f present %.0f\n", SystemClock_ms(), ThreadCpu_us() - cpuStart_us);
    std::fflush(trace);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--software") == 0) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  if (const char* name = SDL_getenv("QUADRIVO_TRACE_PRESENT"); name && *name)
    trace = std::fopen(name, "a");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "quadrivo-bare-window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("Bare window", SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, 1280, 960, SDL_WINDOW_RESIZABLE);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  SDL_Texture* texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                      SDL_TEXTUREACCESS_STREAMING, 640, 480)
                                  : nullptr;
  if (!texture) {
    std::fprintf(stderr, "quadrivo-bare-window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_RenderSetLogicalSize(renderer, 640, 480);
  std::vector<uint8_t> indices(640 * 480);
  int frame = 0;
  Present(renderer, texture, indices, frame++);
  for (SDL_Event e; SDL_WaitEvent(&e);) {
    if (e.type == SDL_QUIT) break;
    if (e.type == SDL_KEYDOWN) {
      if (trace) {
        std::fprintf(trace, "%.3f key %d\n", SystemClock_ms(),
                     static_cast<int>(e.key.keysym.scancode));
        std::fflush(trace);
      }
      if (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE) break;
      Present(renderer, texture, indices, frame++);
    }
    if (e.type == SDL_MOUSEMOTION) Present(renderer, texture, indices, frame++);
  }
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
