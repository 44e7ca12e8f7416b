// The choice of sink. The X11 path is built in with QUADRIVO_X11 (its libraries' development
// files installed); without it the window host is plain SDL.
#include "hosts/sdl/picture_sink.h"

#include "hosts/sdl/surface_sink.h"
#ifdef QUADRIVO_X11
#include "hosts/sdl/display_loss.h"
#include "hosts/sdl/x11_sink.h"
#endif

std::unique_ptr<PictureSink> MakePictureSink(SDL_Window* window) {
#ifdef QUADRIVO_X11
  if (auto x11 = X11Sink::Make(window)) return x11;
#endif
  return SurfaceSink::Make(window);
}

void EndOnDisplayLoss() {
#ifdef QUADRIVO_X11
  EndOnX11DisplayLoss();
#endif
}
