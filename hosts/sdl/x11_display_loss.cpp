// Xlib's error handlers.
#include <X11/Xlib.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "hosts/sdl/display_loss.h"

namespace {

// Ends the program for a request the server refused, as Xlib's own handler does.
constexpr int kRefusedExitCode = 1;
// How long a refused request waits for the server's end before it counts as the program's fault.
constexpr int kClosingWait_ms = 500;

int DisplayLost(Display*) { EndForDisplayLoss(); }

// The server has closed its end of the connection, or does so within the wait.
bool ServerClosing(int fd) {
  pollfd closing{fd, POLLRDHUP, 0};
  return poll(&closing, 1, kClosingWait_ms) > 0 && (closing.revents & (POLLRDHUP | POLLHUP)) != 0;
}

// A request the server refused. A server that is going away (XWayland, as its Wayland
// compositor ends) refuses requests on the windows it has destroyed just before the connection
// drops: that is the display's loss. Otherwise it is a fault of the program's, which ends it as
// Xlib's own handler does, but in one line and without the clean-up that would talk to the
// server from inside the X library.
int RequestRefused(Display* display, XErrorEvent* error) {
  if (ServerClosing(ConnectionNumber(display))) EndForDisplayLoss();
  char text[160];
  const int length = std::snprintf(
      text, sizeof text, "quadrivo: the display refused a request (error %d, request %d.%d)\n",
      error->error_code, error->request_code, error->minor_code);
  [[maybe_unused]] const ssize_t written =
      write(STDERR_FILENO, text, static_cast<std::size_t>(std::clamp(length, 0, 159)));
  _exit(kRefusedExitCode);
}

}  // namespace

void EndOnX11DisplayLoss() {
  XSetIOErrorHandler(DisplayLost);
  XSetErrorHandler(RequestRefused);
}
