// Small tests shared by the tick routine, the tip and the press: the pointer inside a button,
// a key held down, and the pointer position recorded while a key is down.
#pragma once

#include "devices/mouse.h"
#include "platform/keyboard.h"
#include "toolbar/button_list.h"
#include "toolbar/toolbar_tick.h"

// The hit area: x..x + 22 by y..y + 21, both ends included, as MouseState last read.
inline bool PointerInButton(const ToolButton& b) {
  unsigned x = MouseState.mouseX, y = MouseState.mouseY;
  return b.x <= x && x <= b.x + 22u && b.y <= y && y <= b.y + 21u;
}

// The controller's last event was a make code: a key is held. The buffer is not touched.
inline bool KeyIsDown() { return ReadPort60() < 0x80; }

inline void RecordKeyPointer() {
  keyPointerX = MouseState.mouseX;
  keyPointerY = MouseState.mouseY;
}
