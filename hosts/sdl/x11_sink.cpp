#include "hosts/sdl/x11_sink.h"

#include "hosts/sdl/x11_window.h"

std::unique_ptr<X11Sink> X11Sink::Make(SDL_Window* window) {
  auto sink = std::make_unique<X11Sink>(window);
  if (!sink->events_.Attach(window)) return nullptr;
  if (!sink->picture_.Attach(window) && !SDL_GetWindowSurface(window)) return nullptr;
  return sink;
}

// Asked of the server only after the window changed: SDL reports the size it asked for, also
// when nothing carried the request out.
void X11Sink::Size(int& width, int& height) {
  if (!sizeKnown_) {
    if (!X11WindowSize(window_, width_, height_)) SDL_GetWindowSize(window_, &width_, &height_);
    sizeKnown_ = true;
  }
  width = width_;
  height = height_;
}

// The window manager's own account where it gives one, else its frame window's extent.
FrameBorders X11Sink::Borders() {
  const FrameBorders told = surface_.Borders();
  if (told.top || told.left || told.bottom || told.right) return told;
  return X11FrameBorders(window_);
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
