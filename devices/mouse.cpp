// Mouse services: each call builds its own registers for interrupt 33h, so the timer-tick
// routine may call them in the middle of the main program's own use.
#include "devices/mouse.h"

#include "platform/mouse_driver.h"
#include "platform/registers.h"

MouseStateType MouseState;
bool mouseTextMode = false;

namespace {

int8_t mouseXDivisor = 1;  // the driver's pixels per screen pixel across

Registers MouseCall(uint16_t function, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
  Registers r;
  r.ax = function;
  r.bx = bx;
  r.cx = cx;
  r.dx = dx;
  MouseInterrupt(r);
  return r;
}

// The driver counts in pixels; text mode addresses cells of 8 x 8 pixels.
uint16_t TextLimit(uint16_t cell) { return static_cast<uint16_t>(cell * 8 - 1); }

}  // namespace

void ResetMouseVariables() {
  MouseState = MouseStateType{0, 0, 0};
  mouseTextMode = false;
  mouseXDivisor = 0;
}

void MouseStart() {
  mouseTextMode = true;
  mouseXDivisor = 1;
}

void MouseReset() { MouseCall(0); }

void SetPointerVisible(bool on) { MouseCall(on ? 1 : 2); }

void ReadMouse() {
  Registers r = MouseCall(3);
  MouseState.mouseButtons = Low(r.bx);
  if (mouseTextMode) {
    MouseState.mouseX = static_cast<uint16_t>(r.cx / 8 + 1);
    MouseState.mouseY = static_cast<uint16_t>(r.dx / 8 + 1);
  } else {
    MouseState.mouseX = static_cast<uint16_t>(r.cx / static_cast<uint8_t>(mouseXDivisor));
    MouseState.mouseY = r.dx;
  }
}

bool MousePressed() {
  // The left count is asked first; a right press stays counted for the next caller.
  if (MouseCall(5, 0).bx > 0) return true;
  return MouseCall(5, 1).bx > 0;
}

void SetMouseRange(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2) {
  if (mouseTextMode) {
    MouseCall(7, 0, TextLimit(x1), TextLimit(x2));
    MouseCall(8, 0, TextLimit(y1), TextLimit(y2));
  } else {
    MouseCall(7, 0, static_cast<uint16_t>(x1 * mouseXDivisor),
              static_cast<uint16_t>(x2 * mouseXDivisor));
    MouseCall(8, 0, y1, y2);
  }
}

void SetPointerShape(const CursorShape& shape) {
  // The driver takes the two masks as 64 bytes, each word low byte first.
  uint8_t masks[64];
  for (int i = 0; i < 16; ++i) {
    masks[2 * i] = Low(shape.screenMask[i]);
    masks[2 * i + 1] = High(shape.screenMask[i]);
    masks[32 + 2 * i] = Low(shape.cursorMask[i]);
    masks[32 + 2 * i + 1] = High(shape.cursorMask[i]);
  }
  Registers r;
  r.ax = 9;
  r.bx = shape.hotX;
  r.cx = shape.hotY;
  r.esdx = masks;
  MouseInterrupt(r);
}
