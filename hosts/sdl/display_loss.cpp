// Xlib's I/O error handler: a plain write and _exit, which runs no destructor and no atexit
// routine (SDL's among them) that would talk to the lost server.
#include "hosts/sdl/display_loss.h"

#include <X11/Xlib.h>
#include <unistd.h>

namespace {

constexpr int kDisplayLostExitCode = 1;
constexpr char kDisplayLost[] = "quadrivo: the connection to the display was lost\n";

int DisplayLost(Display*) {
  [[maybe_unused]] const ssize_t written =
      write(STDERR_FILENO, kDisplayLost, sizeof kDisplayLost - 1);
  _exit(kDisplayLostExitCode);
}

}  // namespace

void EndOnX11DisplayLoss() { XSetIOErrorHandler(DisplayLost); }
