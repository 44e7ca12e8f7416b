// The choice of sink. The X11 path is built in with QUADRIVO_X11 (its libraries' development
// files installed); without it the window host is plain SDL.
#include "hosts/sdl/picture_sink.h"

#include <string>

#include "hosts/sdl/display_loss.h"
#include "hosts/sdl/renderer_sink.h"
#include "hosts/sdl/surface_sink.h"
#ifdef QUADRIVO_X11
#include "hosts/sdl/x11_sink.h"
#endif

std::unique_ptr<PictureSink> MakePictureSink(SDL_Window* window) {
#ifdef QUADRIVO_X11
  if (auto x11 = X11Sink::Make(window)) return x11;
#endif
  if (auto surface = SurfaceSink::Make(window)) return surface;
  // A renderer draws where SDL has no window surface to give: on Wayland, for one.
  const std::string noSurface = SDL_GetError();
  if (auto renderer = RendererSink::Make(window)) return renderer;
  SDL_SetError("%s; no renderer either: %s", noSurface.c_str(), SDL_GetError());
  return nullptr;
}

void EndOnDisplayLoss() {
#ifdef QUADRIVO_X11
  EndOnX11DisplayLoss();
#else
  EndOnLoadedX11DisplayLoss();
#endif
}
