// Translation of the window's keyboard events to the PC keys the virtual PC expects.
// Pure functions: no SDL state is read, so a table test can check every case.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/pc/keyboard.h"

// What a key going down means to the host.
enum class SdlKeyAction {
  Ignore,            // a key the PC keyboard does not have
  Deliver,           // hand `key` to KeyWentDown now
  AwaitText,         // a printable key: its character comes with the text input that follows
  Break,             // Ctrl-Break
  ToggleFullScreen,  // Alt+Enter
};

struct SdlKeyDown {
  SdlKeyAction action = SdlKeyAction::Ignore;
  HostKey key;               // Deliver: the key; AwaitText: its scan code
  bool textFollows = false;  // Deliver: the key may also type text, which must not count twice
};

// The PC scan code of a physical key; 0 for keys the PC keyboard does not have.
uint8_t PcScanCode(SDL_Scancode scancode);

// A key going down: its physical key, the key code of the layout and the modifiers held.
SdlKeyDown TranslateKeyDown(SDL_Scancode scancode, SDL_Keycode keycode, uint16_t modifiers);

// Text input (UTF-8) as keys: one per character that has a CP437 code (others are dropped);
// the first character gets `scanCode`, the scan code of the key that typed it (0 for none).
std::vector<HostKey> TextInputKeys(std::string_view utf8, uint8_t scanCode);
