// The X library's calls are kept in this file: its headers define names (None, Status) that
// the rest of the host uses.
#include "hosts/sdl/x11_window.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <algorithm>

namespace {

bool X11Info(SDL_Window* window, Display*& display, Window& xwindow) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  display = info.info.x11.display;
  xwindow = info.info.x11.window;
  return true;
}

// The window's place on the screen and its size.
bool Geometry(Display* display, Window window, XWindowAttributes& attributes, int& x, int& y) {
  Window child;
  return XGetWindowAttributes(display, window, &attributes) &&
         XTranslateCoordinates(display, window, attributes.root, 0, 0, &x, &y, &child);
}

// The ancestor of window that is a child of the root.
Window TopLevel(Display* display, Window window) {
  for (;;) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) return window;
    if (children) XFree(children);
    if (parent == root || parent == 0) return window;
    window = parent;
  }
}

}  // namespace

bool X11WindowSize(SDL_Window* window, int& width, int& height) {
  Display* display = nullptr;
  Window xwindow = 0;
  XWindowAttributes attributes;
  if (!X11Info(window, display, xwindow) || !XGetWindowAttributes(display, xwindow, &attributes))
    return false;
  width = attributes.width;
  height = attributes.height;
  return true;
}

FrameBorders X11FrameBorders(SDL_Window* window) {
  Display* display = nullptr;
  Window xwindow = 0;
  if (!X11Info(window, display, xwindow)) return {};
  const Window frame = TopLevel(display, xwindow);
  if (frame == xwindow) return {};
  XWindowAttributes inner, outer;
  int innerX = 0, innerY = 0, outerX = 0, outerY = 0;
  if (!Geometry(display, xwindow, inner, innerX, innerY) ||
      !Geometry(display, frame, outer, outerX, outerY))
    return {};
  const int outerBorder = outer.border_width;
  FrameBorders b;
  b.left = std::max(0, innerX - outerX + outerBorder);
  b.top = std::max(0, innerY - outerY + outerBorder);
  b.right = std::max(0, outerX + outer.width + outerBorder - innerX - inner.width);
  b.bottom = std::max(0, outerY + outer.height + outerBorder - innerY - inner.height);
  return b;
}
