// Where SDL gives the window no surface of its own (on Wayland, in SDL 2): the picture in the
// program's memory, copied by rectangle into a texture that one of SDL's renderers shows.
// Events and the frame are SDL's, as with the window surface.
#pragma once

#include <memory>

#include "hosts/sdl/surface_sink.h"

class RendererSink : public SurfaceSink {
 public:
  // Null when no renderer of SDL's can show the window.
  static std::unique_ptr<RendererSink> Make(SDL_Window* window);
  RendererSink(SDL_Window* window, SDL_Renderer* renderer)
      : SurfaceSink(window), renderer_(renderer) {}
  ~RendererSink() override;
  RendererSink(const RendererSink&) = delete;
  RendererSink& operator=(const RendererSink&) = delete;

  // The renderer's drawable, in pixels.
  void Size(int& width, int& height) override;
  SDL_Surface* Surface(int width, int height) override;
  SDL_Surface* Current() override { return surface_; }
  void Send(const std::vector<SDL_Rect>& rects) override;

 private:
  void Free();

  SDL_Renderer* renderer_;
  SDL_Texture* texture_ = nullptr;
  SDL_Surface* surface_ = nullptr;
};
