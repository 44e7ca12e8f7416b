// quadrivo-frame-watch: watches what a window program sends to the X server, the same way for
// every program measured, through the X server's damage reports (which the server's own
// pointer drawing does not make) and its test input extension.
//
//   launch QUIET_MS COMMAND [ARGS...]
//       starts the command and reports, in milliseconds of the system clock:
//       "launch T", "map T WINDOW" for each top-level window it maps, "damage T X Y W H" for
//       every rectangle drawn in its windows, until QUIET_MS pass without a drawing after the
//       first one (at most 20 s), and "paint T" for the program's own first paint: the first
//       drawing after which its window holds more than one colour (the X server fills a new
//       window with its background, which is no paint of the program's); then "pid PID" and exits,
//       the program left running. A
//       top-level window that cannot be watched is skipped: an InputOnly one (a session bus's
//       launcher makes one) draws nothing, and a window can be gone before it is asked for.
//   press WINDOW X Y COUNT PAUSE_MS
//       COUNT times: the pointer to (X, Y) of the window, a pause, a press of the left button,
//       "press MS" (the press to the first drawing after it; "press -" when none came within a
//       second), a pause, the release, a pause.
//   motion WINDOW INTERVAL_MS COUNT X0 Y0 X1 Y1
//       COUNT pointer moves INTERVAL_MS apart, alternately to (X0, Y0 + i) and (X1, Y1 + i) of
//       the window; then "motion FRAMES" (the drawings made in the window meanwhile).
//   moves WINDOW INTERVAL_MS COUNT X0 Y0 X1 Y1
//       the same moves unwatched, for measuring their processor time: the X server's damage
//       reports cost it time of their own, and only for a program that draws.
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/damagewire.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

double Now_ms() {
  return std::chrono::duration<double, std::milli>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

struct Watch {
  Display* display = nullptr;
  int damageEvent = 0;
};

int damageRequest = 0;  // the damage extension's major opcode, to tell its errors from others
XErrorHandler xlibHandler = nullptr;

// The damage report refused for a window that cannot have one (BadMatch for an InputOnly
// window, BadDrawable for one already destroyed) skips that window, and a window gone or
// unmapped before its pixels are read is no paint; any other error ends the probe as Xlib's
// own handler does.
int SkipUnwatchable(Display* display, XErrorEvent* error) {
  const bool unwatchable = error->request_code == damageRequest &&
                           error->minor_code == X_DamageCreate &&
                           (error->error_code == BadMatch || error->error_code == BadDrawable);
  const bool unreadable = error->request_code == X_GetImage;
  return unwatchable || unreadable ? 0 : xlibHandler(display, error);
}

// Does the window hold more than one colour now?
bool Painted(Display* display, Window window) {
  Window root;
  int x = 0, y = 0;
  unsigned width = 0, height = 0, border = 0, depth = 0;
  if (!XGetGeometry(display, window, &root, &x, &y, &width, &height, &border, &depth)) return false;
  XImage* image = XGetImage(display, window, 0, 0, width, height, AllPlanes, ZPixmap);
  if (!image) return false;
  const unsigned long first = XGetPixel(image, 0, 0);
  bool painted = false;
  for (int row = 0; row < image->height && !painted; ++row)
    for (int col = 0; col < image->width && !painted; ++col)
      painted = XGetPixel(image, col, row) != first;
  XDestroyImage(image);
  return painted;
}

bool Open(Watch& w) {
  w.display = XOpenDisplay(nullptr);
  if (!w.display) {
    std::fprintf(stderr, "quadrivo-frame-watch: cannot open the display\n");
    return false;
  }
  int error = 0, major = 0, minor = 0;
  if (!XQueryExtension(w.display, "DAMAGE", &damageRequest, &w.damageEvent, &error) ||
      !XDamageQueryExtension(w.display, &w.damageEvent, &error) ||
      !XTestQueryExtension(w.display, &error, &error, &major, &minor)) {
    std::fprintf(stderr, "quadrivo-frame-watch: the X server lacks DAMAGE or XTEST\n");
    return false;
  }
  return true;
}

// Waits for the next event until deadline_ms; false when none came.
bool NextEvent(Watch& w, XEvent& e, double deadline_ms) {
  while (!XPending(w.display)) {
    const double left_ms = deadline_ms - Now_ms();
    if (left_ms <= 0) return false;
    pollfd fd{ConnectionNumber(w.display), POLLIN, 0};
    poll(&fd, 1, static_cast<int>(left_ms) + 1);
  }
  XNextEvent(w.display, &e);
  return true;
}

bool IsDamage(const Watch& w, const XEvent& e) { return e.type == w.damageEvent + XDamageNotify; }

int Launch(Watch& w, double quiet_ms, char** command) {
  xlibHandler = XSetErrorHandler(SkipUnwatchable);
  const Window root = DefaultRootWindow(w.display);
  XSelectInput(w.display, root, SubstructureNotifyMask);
  XSync(w.display, False);
  const double launch_ms = Now_ms();
  const pid_t pid = fork();
  if (pid == 0) {
    // The program's output is not the report's, and the report ends without waiting for it.
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, STDOUT_FILENO);
    dup2(quiet, STDERR_FILENO);
    execvp(command[0], command);
    _exit(127);
  }
  std::printf("launch %.3f\n", launch_ms);
  double firstDrawing_ms = 0, lastDrawing_ms = 0;
  // Painted, its time not noted yet: drawings reported before the window's pixels were read
  // may be what painted it, so the paint is the last of them.
  bool painted = false, paintPending = false;
  const double limit_ms = launch_ms + 20000;
  for (;;) {
    double deadline_ms = limit_ms;
    if (firstDrawing_ms > 0) deadline_ms = std::min(deadline_ms, lastDrawing_ms + quiet_ms);
    XEvent e;
    if (!NextEvent(w, e, deadline_ms)) break;
    const double t_ms = Now_ms();
    if (e.type == CreateNotify && e.xcreatewindow.parent == root) {
      // Reported from its first drawing on: nothing reaches the screen before the map.
      XDamageCreate(w.display, e.xcreatewindow.window, XDamageReportRawRectangles);
    } else if (e.type == MapNotify && e.xmap.event == root) {
      std::printf("map %.3f %lu\n", t_ms, e.xmap.window);
    } else if (IsDamage(w, e)) {
      const auto& d = reinterpret_cast<const XDamageNotifyEvent&>(e);
      std::printf("damage %.3f %d %d %d %d\n", t_ms, d.area.x, d.area.y, d.area.width,
                  d.area.height);
      if (firstDrawing_ms == 0) firstDrawing_ms = t_ms;
      lastDrawing_ms = t_ms;
      if (!painted && !paintPending) paintPending = Painted(w.display, d.drawable);
      if (paintPending && XEventsQueued(w.display, QueuedAlready) == 0) {
        std::printf("paint %.3f\n", t_ms);
        painted = true;
        paintPending = false;
      }
    }
  }
  std::printf("pid %d\n", static_cast<int>(pid));
  return 0;
}

// Drawings in the window from now until deadline_ms; the first one's time in first_ms.
int CountDrawings(Watch& w, double deadline_ms, double* first_ms = nullptr) {
  int count = 0;
  XEvent e;
  while (NextEvent(w, e, deadline_ms)) {
    if (!IsDamage(w, e)) continue;
    if (count++ == 0 && first_ms) *first_ms = Now_ms();
  }
  return count;
}

void MoveTo(Watch& w, Window window, int x, int y) {
  XWarpPointer(w.display, None, window, 0, 0, 0, 0, x, y);
  XFlush(w.display);
}

void Press(Watch& w, Window window, int x, int y, int count, double pause_ms) {
  XDamageCreate(w.display, window, XDamageReportRawRectangles);
  for (int i = 0; i < count; ++i) {
    MoveTo(w, window, x, y);
    CountDrawings(w, Now_ms() + pause_ms);
    const double start_ms = Now_ms();
    XTestFakeButtonEvent(w.display, 1, True, CurrentTime);
    XFlush(w.display);
    double first_ms = 0;
    CountDrawings(w, start_ms + 1000, &first_ms);  // also lets the picture settle
    if (first_ms > 0) std::printf("press %.3f\n", first_ms - start_ms);
    else std::printf("press -\n");
    XTestFakeButtonEvent(w.display, 1, False, CurrentTime);
    XFlush(w.display);
    CountDrawings(w, Now_ms() + pause_ms);
  }
}

void Motion(Watch& w, Window window, double interval_ms, int count, int x0, int y0, int x1, int y1,
            bool watched) {
  if (watched) XDamageCreate(w.display, window, XDamageReportRawRectangles);
  XSync(w.display, False);
  int frames = 0;
  double due_ms = Now_ms();
  for (int i = 0; i < count; ++i) {
    if (i % 2) MoveTo(w, window, x1, y1 + i % 100);
    else MoveTo(w, window, x0, y0 + i % 100);
    due_ms += interval_ms;
    frames += CountDrawings(w, due_ms);
  }
  if (watched) std::printf("motion %d\n", frames);
  else std::printf("moves %d\n", count);
}

}  // namespace

int main(int argc, char** argv) {
  Watch w;
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "launch" && argc > 3) {
    if (!Open(w)) return 2;
    return Launch(w, std::atof(argv[2]), argv + 3);
  }
  if (mode == "press" && argc == 7) {
    if (!Open(w)) return 2;
    Press(w, std::strtoul(argv[2], nullptr, 0), std::atoi(argv[3]), std::atoi(argv[4]),
          std::atoi(argv[5]), std::atof(argv[6]));
    return 0;
  }
  if ((mode == "motion" || mode == "moves") && argc == 9) {
    if (!Open(w)) return 2;
    Motion(w, std::strtoul(argv[2], nullptr, 0), std::atof(argv[3]), std::atoi(argv[4]),
           std::atoi(argv[5]), std::atoi(argv[6]), std::atoi(argv[7]), std::atoi(argv[8]),
           mode == "motion");
    return 0;
  }
  std::fprintf(stderr,
               "usage: quadrivo-frame-watch launch QUIET_MS COMMAND [ARGS...]\n"
               "       quadrivo-frame-watch press WINDOW X Y COUNT PAUSE_MS\n"
               "       quadrivo-frame-watch motion|moves WINDOW INTERVAL_MS COUNT X0 Y0 X1 Y1\n");
  return 2;
}
