#include "hosts/sdl/sdl_window_icon.h"

#include <SDL.h>

namespace {
#include "window_icon.inc"  // kWindowIconSize, kWindowIconRgba
}  // namespace

void SetWindowIcon(SDL_Window* window) {
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<unsigned char*>(kWindowIconRgba), kWindowIconSize, kWindowIconSize, 32,
      kWindowIconSize * 4, SDL_PIXELFORMAT_RGBA32);
  if (!icon) return;  // the window keeps the window manager's own icon
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}
