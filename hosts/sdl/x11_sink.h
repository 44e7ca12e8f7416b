// The fast path on X: the picture kept where the X server reads it (x11_picture.h) and the
// connection waited on directly (window_events.h). A window whose pixels the picture cannot
// take keeps SDL's window surface, and still the direct wait.
#pragma once

#include <memory>

#include "hosts/sdl/picture_sink.h"
#include "hosts/sdl/surface_sink.h"
#include "hosts/sdl/window_events.h"
#include "hosts/sdl/x11_picture.h"

class X11Sink : public PictureSink {
 public:
  // Null unless the window is an X11 one with a picture.
  static std::unique_ptr<X11Sink> Make(SDL_Window* window);
  explicit X11Sink(SDL_Window* window) : window_(window), surface_(window) {}

  void Size(int& width, int& height) override;
  void WindowChanged() override { sizeKnown_ = false; }
  FrameBorders Borders() override;
  SDL_Surface* Surface(int width, int height) override;
  SDL_Surface* Current() override;
  void Send(const std::vector<SDL_Rect>& rects) override;
  bool EventsPending() override { return events_.Pending(); }
  bool WaitForEvents(int timeout_ms, int extraFd) override {
    return events_.Wait(timeout_ms, extraFd);
  }
  // The picture's own pixels are 8-bit red, green and blue, as the cursor's are.
  bool CursorExact() override { return picture_.Attached(); }

 private:
  SDL_Window* window_;
  int width_ = 0, height_ = 0;  // the window's, as the X server last said
  bool sizeKnown_ = false;
  X11Picture picture_;
  SurfaceSink surface_;  // where the picture is not attached
  WindowEvents events_;
};
