// The Wayland compositor gone from under the window. SDL tells it only by a quit event, the
// same that closing the window sends.
#pragma once

#include <SDL.h>

// True when the window is a Wayland one whose connection has failed.
bool WaylandConnectionLost(SDL_Window* window);
