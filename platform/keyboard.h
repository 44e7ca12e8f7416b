// The keyboard: the BIOS buffer of (character, scan code) pairs, the flags byte at 0040:0017,
// port 60h and the break key. Hosts report physical keys; the game reads BIOS codes.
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

// A key event from the host. `scanCode` names the physical key (0 when the host has only a
// character). `keypad` is true for the numeric keypad's 1..9 keys (which give digits while
// Num Lock is on) and false for the separate cursor block. `character` is the CP437 code of a
// printable character the key types (0 for none); `ctrl` tells that Ctrl is held.
struct HostKey {
  uint8_t scanCode = 0;
  bool keypad = false;
  uint8_t character = 0;
  bool ctrl = false;
};

constexpr uint8_t kNumLockFlag = 0x20;

// Host notifications.
void KeyWentDown(const HostKey& key);  // puts its BIOS code in the buffer, port 60h = make code
void KeyWentUp(uint8_t scanCode);      // port 60h = break code (bit 7 set)
void BreakPressed();                   // Ctrl-Break or the window closed

// The BIOS keyboard buffer, as the game reads it.
bool KeyWaiting();      // a key (or a pending break) is waiting; never waits
uint8_t ReadKeyCode();  // waits for a key; an extended key gives 0, then its scan code
uint8_t UpperCase(uint8_t c);

// A break is pending (BreakPressed, not yet acted on); TakeBreak acts on it: empties the
// buffer, writes "^C" and a line end on the text screen and ends the program with code 255.
bool BreakPending();
[[noreturn]] void TakeBreak();

// The flags byte at 0040:0017 (bit 5 Num Lock) and the controller's data port 60h.
uint8_t ReadKeyboardFlags();
void WriteKeyboardFlags(uint8_t flags);
uint8_t ReadPort60();

// Resets the buffer and port; the flags byte starts from the host's Num Lock state.
void ResetKeyboard(bool numLockOn);

// Pure translation of a host key to its BIOS (character, scan code) pair under the given
// flags byte; returns false when the key puts nothing in the buffer (Num Lock, Ctrl alone).
struct BiosKey {
  uint8_t character = 0;
  uint8_t scanCode = 0;
};
bool TranslateKey(const HostKey& key, uint8_t flags, BiosKey& out);
