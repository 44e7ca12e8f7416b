// unwatchable_windows: a window program whose first top-level windows cannot be watched for
// drawings, as happens when a session bus's launcher starts beside a program: an InputOnly
// window, then a window destroyed at once. Then it maps an ordinary window, fills it, and
// waits to be ended.
#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>

int main() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fputs("unwatchable_windows: cannot open the display\n", stderr);
    return 1;
  }
  const Window root = DefaultRootWindow(display);
  XSetWindowAttributes none{};
  XCreateWindow(display, root, 0, 0, 1, 1, 0, 0, InputOnly, CopyFromParent, 0, &none);
  XDestroyWindow(display, XCreateSimpleWindow(display, root, 0, 0, 1, 1, 0, 0, 0));
  XSync(display, False);
  usleep(200000);  // the probe asks for both windows' drawings before the next one comes

  const Window shown = XCreateSimpleWindow(display, root, 0, 0, 64, 48, 0, 0, 0);
  XSelectInput(display, shown, ExposureMask);
  XMapWindow(display, shown);
  XEvent e;
  do XNextEvent(display, &e);
  while (e.type != Expose);
  // The probe asks for the window's drawings when it reads of its creation, which a loaded
  // machine may let it do only after a quick program has drawn: this one draws a little later.
  usleep(300000);
  XSetForeground(display, DefaultGC(display, DefaultScreen(display)), 0xffffff);
  XFillRectangle(display, shown, DefaultGC(display, DefaultScreen(display)), 8, 8, 16, 16);
  XSync(display, False);
  pause();
}
