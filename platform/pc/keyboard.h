// The keyboard as the hosts and the machine see it: physical keys coming in, the power-on
// state and the pure key translation. The program's side is platform/keyboard.h.
#pragma once

#include <cstdint>

#include "platform/keyboard.h"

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

void KeyWentDown(const HostKey& key);  // puts its BIOS code in the buffer, port 60h = make code
void KeyWentUp(uint8_t scanCode);      // port 60h = break code (bit 7 set)
void BreakPressed();                   // Ctrl-Break: acted on where the program reads keys
// The window closed, or the session asks the program to end: the break, acted on at the
// next poll point whatever the program is doing ("^C", exit code 255).
void CloseRequested();

// A break is pending (BreakPressed, not yet acted on); TakeBreak acts on it: empties the
// buffer, writes "^C" and a line end on the text screen and ends the program with code 255.
bool BreakPending();
[[noreturn]] void TakeBreak();

// Resets the buffer and port; the flags byte starts from the host's Num Lock state.
void ResetKeyboard(bool numLockOn);

// Pure translation of a host key to its BIOS (character, scan code) pair under the given
// flags byte; returns false when the key puts nothing in the buffer (Num Lock, Ctrl alone).
struct BiosKey {
  uint8_t character = 0;
  uint8_t scanCode = 0;
};
bool TranslateKey(const HostKey& key, uint8_t flags, BiosKey& out);

// The US layout's scan code of the key that types an ASCII character, with or without Shift
// (Backspace, Tab, Enter, Esc and the space included); 0 for other characters.
uint8_t ScanCodeOfCharacter(uint8_t c);
