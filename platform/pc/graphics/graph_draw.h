// The drawing core shared by the library's sources: screen coordinates, clipping, lines.
#pragma once

#include <cstdint>

// Viewport-relative to screen coordinates (16-bit in the library's interface: larger values
// are held at its limits).
int AbsoluteX(int x);
int AbsoluteY(int y);

// Writes a screen point when it is on the screen and, with clipping on, inside the viewport.
void PlotAbsolute(int x, int y, uint8_t colour);

// A line between screen points with a 16-bit pattern (the top bit first, repeating along
// the line) and a width of 1 or 3 pixels.
void DrawLineAbsolute(int x1, int y1, int x2, int y2, uint16_t pattern, bool thick, uint8_t colour);
