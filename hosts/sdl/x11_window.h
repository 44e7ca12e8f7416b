// What the X server says of the window: its real size, and the frame a window manager put
// around it. Each asks the server and waits for its reply: for the moments the window changes,
// not for every picture.
#pragma once

#include <SDL.h>

#include "hosts/sdl/picture_sink.h"

// False when the window is not an X11 one or the server does not answer.
bool X11WindowSize(SDL_Window* window, int& width, int& height);
// The frame: the window's top-level ancestor (a window manager's frame, shadows included)
// less the window itself; all 0 without a window manager.
FrameBorders X11FrameBorders(SDL_Window* window);
