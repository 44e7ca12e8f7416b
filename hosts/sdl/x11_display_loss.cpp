// Xlib's error handlers.
#include <X11/Xlib.h>

#include <cstdio>

#include "hosts/sdl/display_loss.h"

namespace {

// Xlib ends the process itself should an I/O error handler return.
int DisplayLost(Display*) { EndForDisplayLoss(); }

int RequestRefused(Display* display, XErrorEvent* error) {
  char what[64];
  std::snprintf(what, sizeof what, "error %d, request %d.%d", error->error_code,
                error->request_code, error->minor_code);
  EndForRefusedRequest(ConnectionNumber(display), what);
}

}  // namespace

void EndOnX11DisplayLoss() {
  XSetIOErrorHandler(DisplayLost);
  // One handler serves the whole process; X11Picture::MakeShared swaps it out while attaching,
  // then restores it.
  XSetErrorHandler(RequestRefused);
}
