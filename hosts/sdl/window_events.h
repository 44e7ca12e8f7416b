// Waiting on the window system's connection itself. SDL's own event wait, on X11, wakes itself
// for every event it queues by sending its window a message through a second connection: for
// each pointer move a request to the X server, an event back and a second wake-up of the game.
// Polling the connection costs one wake-up an event. Other window systems keep SDL's wait.
#pragma once

#include <SDL.h>

class WindowEvents {
 public:
  // Takes the connection of the window's display; false (and nothing taken) when the window
  // is not on one that can be waited on here.
  bool Attach(SDL_Window* window);
  void Detach();
  bool Attached() const { return display_ != nullptr; }
  // The window system has sent events that SDL has not read yet. Cheap: it reads nothing.
  bool Pending();
  // Sends what is still to be sent and waits until events come, the descriptor extraFd (if
  // not -1) can be read, or timeout_ms pass (-1: no limit). True when events came.
  bool Wait(int timeout_ms, int extraFd);

 private:
  void* display_ = nullptr;  // the X display SDL reads its events from
  int fd_ = -1;
};
