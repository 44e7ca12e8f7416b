// The window's picture kept where the X server reads it, sent by rectangle without waiting for
// the server's reply. SDL's window surface waits for a reply after every picture: a wake-up of
// the game and a reply of the server's each time, about 60 a second while the pointer moves.
// The picture is in shared memory, or, where the server cannot share it (a remote display), in
// the program's own memory, which the X library copies into each request. Shared memory is not
// drawn again until the server has read the last picture out of it: the events it sent since
// tell that it has, and only when none came does the next picture wait for the server.
// Other window systems keep SDL's own ways (picture_sink.h).
#pragma once

#include <SDL.h>

class X11Picture {
 public:
  X11Picture() = default;
  ~X11Picture() { Detach(); }
  X11Picture(const X11Picture&) = delete;
  X11Picture& operator=(const X11Picture&) = delete;

  // Takes the window's X display; false (and nothing taken) unless the window is an X11 one
  // whose pixels are 32 bits of 8-bit red, green and blue.
  bool Attach(SDL_Window* window);
  void Detach();  // before the window goes
  bool Attached() const { return display_ != nullptr; }
  // The picture at the window's size, made anew when the size changed, ready to be drawn;
  // null when it cannot be made.
  SDL_Surface* Surface(int width, int height);
  SDL_Surface* Current() const { return surface_; }  // as last drawn, or null
  void Send(const SDL_Rect* rects, int count);

 private:
  bool Make(int width, int height);
  bool MakeShared(int width, int height);
  bool MakeOwn(int width, int height);
  void Free();
  void WaitUntilRead();

  void* display_ = nullptr;  // the X display SDL's window is on
  unsigned long window_ = 0;
  void* visual_ = nullptr;
  int depth_ = 0;
  void* gc_ = nullptr;
  void* image_ = nullptr;    // the X library's image of the picture
  void* segment_ = nullptr;  // its shared memory, when the server shares it
  SDL_Surface* surface_ = nullptr;
  bool canShare_ = false;
  unsigned long lastSent_ = 0;  // the request that sent the last shared picture
  bool sent_ = false;
};
