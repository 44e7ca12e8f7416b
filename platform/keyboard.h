// The keyboard: the BIOS buffer of (character, scan code) pairs, the flags byte at 0040:0017,
// port 60h, as the program reads them (hosts report physical keys: platform/pc/keyboard.h).
#pragma once

#include <cstdint>

// PC scan codes (set 1 make codes) of the keys the hosts report.
namespace scan {
constexpr uint8_t Esc = 0x01, Backspace = 0x0E, Tab = 0x0F, Enter = 0x1C, Ctrl = 0x1D,
                  LeftShift = 0x2A, RightShift = 0x36, Alt = 0x38, Space = 0x39, F1 = 0x3B,
                  F10 = 0x44, NumLock = 0x45, Home = 0x47, Up = 0x48, PgUp = 0x49, Left = 0x4B,
                  Centre = 0x4C, Right = 0x4D, End = 0x4F, Down = 0x50, PgDn = 0x51, Insert = 0x52,
                  Delete = 0x53;
}  // namespace scan

// The BIOS character codes of the keys that type a control character (the character half of
// the buffer's pair; an extended key gives 0 and then its scan code).
namespace ascii {
constexpr uint8_t CtrlC = 0x03, Backspace = 0x08, Tab = 0x09, Enter = 0x0D, CtrlN = 0x0E,
                  CtrlZ = 0x1A, Esc = 0x1B;
}  // namespace ascii

// The BIOS keyboard buffer, as the game reads it.
bool KeyWaiting();      // a key (or a pending break) is waiting; never waits
uint8_t ReadKeyCode();  // waits for a key; an extended key gives 0, then its scan code
uint8_t UpperCase(uint8_t c);

constexpr uint8_t kNumLockFlag = 0x20;

// The flags byte at 0040:0017 (bit 5 Num Lock) and the controller's data port 60h.
uint8_t ReadKeyboardFlags();
void WriteKeyboardFlags(uint8_t flags);
uint8_t ReadPort60();
