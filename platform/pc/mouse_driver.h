// The mouse driver's state and the host's notifications to it (the program calls it through
// platform/mouse_driver.h).
// The pointer is composed over the screen when it is presented, never written into it.
#pragma once

#include <array>
#include <cstdint>

#include "platform/mouse_driver.h"

struct MouseDriverState {
  int x = 320, y = 240;                   // pointer position in pixels, inside the range
  uint16_t buttons = 0;                   // bit 0 left, bit 1 right, bit 2 middle
  std::array<uint16_t, 3> pressCount{};   // presses since the last function 5 query per button
  std::array<int, 3> pressX{}, pressY{};  // where each button was last pressed
  int hideCounter = -1;                   // 0 shown, below 0 hidden
  int minX = 0, maxX = 639, minY = 0, maxY = 479;
  std::array<uint16_t, 16> screenMask{};
  std::array<uint16_t, 16> cursorMask{};
  int hotX = 0, hotY = 0;
  uint64_t generation = 0;  // grows whenever the visible pointer changes
};

extern MouseDriverState mouseDriver;

// Restores the driver to its power-on state (function 0's reset).
void ResetMouseDriver();

// Host notifications: the host's pointer moved to (x, y) screen pixels (clamped to the range),
// a button (0 left, 1 right, 2 middle) went down or up.
void MousePointerMoved(int x, int y);
void MouseButtonChanged(int button, bool down);

// True when the pointer is shown; the pointer's pixels for presenting: for each of the 16 x 16
// pointer pixels at screen (x - hotX + col, y - hotY + row), the screen colour index under it
// becomes (index AND mask) XOR cursor, with mask and cursor bits spread to all four bits.
bool MousePointerShown();
uint8_t ComposePointerPixel(uint8_t screenIndex, int row, int col);
