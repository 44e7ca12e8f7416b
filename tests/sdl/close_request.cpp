// close_request WINDOW: asks the window to close as a window manager does (a WM_DELETE_WINDOW
// message of the WM_PROTOCOLS kind), which the virtual X server, having no window manager,
// cannot do itself. The window is a number in decimal, as xdotool prints it. Prints the system
// clock in microseconds as the message leaves, for a test that times the window's reaction
// without this tool's own start.
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: close_request WINDOW\n", stderr);
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fputs("close_request: cannot open the display\n", stderr);
    return 1;
  }
  const Window window = std::strtoul(argv[1], nullptr, 10);
  XEvent message{};
  message.xclient.type = ClientMessage;
  message.xclient.window = window;
  message.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  message.xclient.format = 32;
  message.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  message.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &message);
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  XFlush(display);
  std::printf("%lld\n", static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000);
  XCloseDisplay(display);
  return 0;
}
