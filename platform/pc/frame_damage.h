// The frame's damage: which parts of the screen were written since a host last took them,
// kept as a grid of 8 x 8 cells so that a note costs one store, and handed out as few
// rectangles as are cheapest to send.
#pragma once

#include <vector>

struct FrameRect {
  int left = 0, top = 0, width = 0, height = 0;  // in screen pixels
  bool operator==(const FrameRect&) const = default;
};

// The notes: a pixel or an area (inclusive edges, clipped to the screen) was written, or
// everything changed (a colour, the mode, a write whose writer did not say where).
void MarkFramePixel(int x, int y);
void MarkFrameArea(int left, int top, int right, int bottom);
void MarkWholeFrame();

// Sending a rectangle costs about this many pixels' worth of its own (a request to the window
// system, a row set-up per row): two rectangles are sent as one when the pixels their
// bounding box adds cost less.
constexpr int kRectangleCost_px = 1024;

// The areas noted since the last take, merged, none overlapping another; whole tells that
// everything changed (the list then holds the whole screen). The notes are cleared.
std::vector<FrameRect> TakeDamagedAreas(bool& whole);
bool AnyDamagedArea();
// Forgets every note but the whole screen's (power-on: everything is new).
void ResetFrameDamage();
