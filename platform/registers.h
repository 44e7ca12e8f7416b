// The register record handed to the BIOS and driver interrupts (int 10h, int 33h).
#pragma once

#include <cstdint>

struct Registers {
  uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
  void* esdx = nullptr;  // ES:DX: the far pointer some functions take or fill
};

inline uint8_t High(uint16_t w) { return static_cast<uint8_t>(w >> 8); }
inline uint8_t Low(uint16_t w) { return static_cast<uint8_t>(w & 0xFF); }
inline uint16_t MakeWord(uint8_t high, uint8_t low) {
  return static_cast<uint16_t>((high << 8) | low);
}
