// Where the window's picture goes and how the window's events are waited for. SDL's window
// surface and its event wait work on most window systems (surface_sink.h); where SDL has no
// surface to give (Wayland, in SDL 2) one of its renderers shows the picture (renderer_sink.h);
// on X the picture can be kept where the X server reads it and the connection waited on
// directly, which saves a wake-up of the game and a reply of the server's for every picture
// and every event (x11_sink.h).
#pragma once

#include <SDL.h>

#include <memory>
#include <vector>

// The frame the desktop draws around the window, in pixels on each side.
struct FrameBorders {
  int top = 0, left = 0, bottom = 0, right = 0;
};

class PictureSink {
 public:
  virtual ~PictureSink() = default;
  // The window's size in pixels as the window system has it, which is not always the size last
  // asked for (a full screen that no window manager carried out).
  virtual void Size(int& width, int& height) = 0;
  // The window may have changed its size: Size looks it up again.
  virtual void WindowChanged() {}
  // The frame around the window; all 0 where there is none or it cannot be told.
  virtual FrameBorders Borders() = 0;
  // The picture at width x height pixels, ready to be drawn; null when it cannot be had.
  virtual SDL_Surface* Surface(int width, int height) = 0;
  // The picture as last drawn, or null.
  virtual SDL_Surface* Current() = 0;
  // Shows these rectangles of the picture in the window.
  virtual void Send(const std::vector<SDL_Rect>& rects) = 0;
  // The window system may have sent events that SDL has not read yet. Cheap: it reads nothing
  // (a sink that cannot tell says true, and SDL reads each time).
  virtual bool EventsPending() = 0;
  // Sends what is still to be sent and waits until events come, the descriptor extraFd (if not
  // -1) can be read, or timeout_ms pass (-1: no limit). True when events came.
  virtual bool WaitForEvents(int timeout_ms, int extraFd) = 0;
  // The window system's cursor shows a picture in the picture's own colours exactly over this
  // picture (server_pointer.h); false where that is not known.
  virtual bool CursorExact() { return false; }
};

// The fastest sink the window's system allows; null (SDL_GetError says why) when the window
// has no picture at all.
std::unique_ptr<PictureSink> MakePictureSink(SDL_Window* window);

// Once the video has started: a lost connection to the display ends the process at once with
// one line and exit code 1, where the window system lets the program see it.
void EndOnDisplayLoss();
