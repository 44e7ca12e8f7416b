#include "hosts/sdl/surface_sink.h"

std::unique_ptr<SurfaceSink> SurfaceSink::Make(SDL_Window* window) {
  if (!SDL_GetWindowSurface(window)) return nullptr;
  return std::make_unique<SurfaceSink>(window);
}

// SDL learns the frame from the window system's events: those that came as the window was
// shown are read first.
FrameBorders SurfaceSink::Borders() {
  SDL_PumpEvents();
  FrameBorders b;
  if (SDL_GetWindowBordersSize(window_, &b.top, &b.left, &b.bottom, &b.right) != 0) return {};
  return b;
}

// SDL makes the surface anew at the window's size when that changed.
SDL_Surface* SurfaceSink::Surface(int, int) { return SDL_GetWindowSurface(window_); }

SDL_Surface* SurfaceSink::Current() { return SDL_GetWindowSurface(window_); }

void SurfaceSink::Send(const std::vector<SDL_Rect>& rects) {
  if (!rects.empty())
    SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
}

// With no event to fill in, SDL's wait leaves the event queued.
bool SurfaceSink::WaitForEvents(int timeout_ms, int) {
  return SDL_WaitEventTimeout(nullptr, timeout_ms) != 0;
}
