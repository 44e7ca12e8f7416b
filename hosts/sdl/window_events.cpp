// The X display's connection, polled: its X library calls are kept in this file because the
// library's headers define names (None, Status) that the rest of the host uses.
#include "hosts/sdl/window_events.h"

#include <SDL_syswm.h>
#include <poll.h>

namespace {

Display* X(void* display) { return static_cast<Display*>(display); }

}  // namespace

bool WindowEvents::Attach(SDL_Window* window) {
  Detach();
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  display_ = info.info.x11.display;
  fd_ = ConnectionNumber(X(display_));
  return true;
}

void WindowEvents::Detach() {
  display_ = nullptr;
  fd_ = -1;
}

// The library's queue holds every event it read, also those that came along with a reply; only a
// send that had to wait for room can leave some read and not queued, and the next Wait takes
// those in.
bool WindowEvents::Pending() {
  if (XEventsQueued(X(display_), QueuedAlready) > 0) return true;
  pollfd readable{fd_, POLLIN, 0};
  return poll(&readable, 1, 0) > 0;
}

bool WindowEvents::Wait(int timeout_ms, int extraFd) {
  // Sends what is still to be sent and queues what the library read meanwhile.
  if (XEventsQueued(X(display_), QueuedAfterFlush) > 0) return true;
  pollfd waits[2]{{fd_, POLLIN, 0}, {extraFd, POLLIN, 0}};
  return poll(waits, extraFd >= 0 ? 2 : 1, timeout_ms) > 0 && waits[0].revents != 0;
}
