// Mouse services over the driver's interrupt 33h, and the program's three pointer shapes.
#pragma once

#include <array>
#include <cstdint>

struct MouseStateType {
  uint16_t mouseX = 0;
  uint16_t mouseY = 0;
  uint8_t mouseButtons = 0;  // bit 0 left, bit 1 right, bit 2 middle
};
extern MouseStateType MouseState;  // refreshed only by ReadMouse

// 66 bytes: screen mask, cursor mask (16 words each, bit 15 the leftmost pixel), hot spot.
struct CursorShape {
  std::array<uint16_t, 16> screenMask;
  std::array<uint16_t, 16> cursorMask;
  uint8_t hotX;
  uint8_t hotY;
};
extern const CursorShape ArrowCursor;
extern const CursorShape HandCursor;
extern const CursorShape HourglassCursor;

extern bool mouseTextMode;
extern int8_t mouseXDivisor;

void MouseStart();
// The mouse services' variables back to zero, as at program start.
void ResetMouseVariables();
void MouseReset();
void SetPointerVisible(bool on);
void ReadMouse();
bool MousePressed();
void SetMouseRange(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2);
void SetPointerShape(const CursorShape& shape);
