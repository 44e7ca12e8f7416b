// Mouse services over the driver's interrupt 33h.
#pragma once

#include <cstdint>

#include "devices/cursor_shapes.h"

struct MouseStateType {
  uint16_t mouseX = 0;
  uint16_t mouseY = 0;
  uint8_t mouseButtons = 0;  // bit 0 left, bit 1 right, bit 2 middle
};
extern MouseStateType MouseState;  // refreshed only by ReadMouse

extern bool mouseTextMode;

void MouseStart();
// The mouse services' variables back to zero, as at program start.
void ResetMouseVariables();
void MouseReset();
void SetPointerVisible(bool on);
void ReadMouse();
bool MousePressed();
void SetMouseRange(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2);
void SetPointerShape(const CursorShape& shape);
