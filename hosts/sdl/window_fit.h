// The window's scale: the screen at a whole scale, with the desktop's frame around it, inside
// the desktop's usable area (the screen less its panels).
#pragma once

#include "hosts/sdl/picture_sink.h"

// The largest whole scale up to maxScale at which the framed window fits; at least 1.
int ScaleToFit(int usableWidth, int usableHeight, FrameBorders borders, int maxScale);
