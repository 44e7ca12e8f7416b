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

// Events already read from the connection (during a reply's wait, say) are counted too, so
// that nothing waits in a queue while the connection itself is quiet.
bool WindowEvents::Pending() {
  quiet_ = XEventsQueued(X(display_), QueuedAfterReading) == 0;
  return !quiet_;
}

bool WindowEvents::Wait(int timeout_ms, int extraFd) {
  XFlush(X(display_));
  if (!quiet_ && Pending()) return true;
  quiet_ = false;
  pollfd waits[2]{{fd_, POLLIN, 0}, {extraFd, POLLIN, 0}};
  return poll(waits, extraFd >= 0 ? 2 : 1, timeout_ms) > 0 && waits[0].revents != 0;
}
