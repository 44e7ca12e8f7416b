// The program's three pointer shapes, in the mouse driver's form.
#pragma once

#include <array>
#include <cstdint>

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
