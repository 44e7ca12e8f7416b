// Small tests shared by the tick routine, the tip and the press: the pointer inside a button,
// a key held down, and the pointer position recorded while a key is down.
#pragma once

#include "devices/mouse.h"
#include "platform/keyboard.h"
#include "toolbar/button_list.h"
#include "toolbar/toolbar_tick.h"

// A button's extent from its corner (x, y): the hit area reaches kButtonHitRight pixels right
// and kButtonHitBottom down, both ends included; the bevel drawn round it covers one row more,
// kButtonBevelSize both ways.
inline constexpr unsigned kButtonHitRight = 22;
inline constexpr unsigned kButtonHitBottom = 21;
inline constexpr int kButtonBevelSize = 22;

// The pointer in the hit area of b, as MouseState last read.
inline bool PointerInButton(const ToolButton& b) {
  unsigned x = MouseState.mouseX, y = MouseState.mouseY;
  return b.x <= x && x <= b.x + kButtonHitRight && b.y <= y && y <= b.y + kButtonHitBottom;
}

// The controller's last event was a make code: a key is held. The buffer is not touched.
inline bool KeyIsDown() { return ReadPort60() < 0x80; }

inline void RecordKeyPointer() {
  keyPointerX = MouseState.mouseX;
  keyPointerY = MouseState.mouseY;
}
