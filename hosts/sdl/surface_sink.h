// The portable picture: SDL's window surface, and SDL's own event wait.
#pragma once

#include <memory>

#include "hosts/sdl/picture_sink.h"

class SurfaceSink : public PictureSink {
 public:
  // Null when SDL gives the window no surface.
  static std::unique_ptr<SurfaceSink> Make(SDL_Window* window);
  explicit SurfaceSink(SDL_Window* window) : window_(window) {}

  void Size(int& width, int& height) override {
    SDL_GetWindowSizeInPixels(window_, &width, &height);
  }
  FrameBorders Borders() override;
  SDL_Surface* Surface(int width, int height) override;
  SDL_Surface* Current() override;
  void Send(const std::vector<SDL_Rect>& rects) override;
  bool EventsPending() override { return true; }
  // SDL's wait; a termination signal wakes it with a quit event, so extraFd is not watched.
  bool WaitForEvents(int timeout_ms, int extraFd) override;

 private:
  SDL_Window* window_;
};
