#include "hosts/sdl/x11_sink.h"

std::unique_ptr<X11Sink> X11Sink::Make(SDL_Window* window) {
  auto sink = std::make_unique<X11Sink>(window);
  if (!sink->events_.Attach(window)) return nullptr;
  if (!sink->picture_.Attach(window) && !SDL_GetWindowSurface(window)) return nullptr;
  return sink;
}

// The window's own picture, or SDL's window surface where that picture cannot be made.
SDL_Surface* X11Sink::Surface(int width, int height) {
  if (!picture_.Attached()) return surface_.Surface(width, height);
  if (SDL_Surface* surface = picture_.Surface(width, height)) return surface;
  picture_.Detach();
  return surface_.Surface(width, height);
}

SDL_Surface* X11Sink::Current() {
  return picture_.Attached() ? picture_.Current() : surface_.Current();
}

void X11Sink::Send(const std::vector<SDL_Rect>& rects) {
  if (rects.empty()) return;
  if (picture_.Attached()) picture_.Send(rects.data(), static_cast<int>(rects.size()));
  else surface_.Send(rects);
}
