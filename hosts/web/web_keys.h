// The page's keyboard events as the virtual PC's host keys, and which of them the page keeps
// from the browser. Plain functions of the event's fields, so they are tested without a page.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/pc/keyboard.h"

// The fields of a DOM keyboard event that matter here.
struct DomKey {
  std::string_view code;  // the physical key: "KeyA", "Digit1", "Numpad7", "ArrowUp", "Enter"
  std::string_view key;   // what it types, in UTF-8 ("a", "A", "ñ"), or a name ("Enter", "Home")
  bool ctrl = false;
  bool alt = false;
  bool meta = false;
};

// The PC scan code (set 1 make code) of the key at that position of a US keyboard; 0 for a
// key the PC keyboard has not.
uint8_t DomCodeScanCode(std::string_view code);

// The host key of a key going down; false when the virtual PC is not told of it (a key it
// has not, Alt+Enter, or one pressed with the system key held, which belongs to the system).
bool TranslateDomKey(const DomKey& dom, HostKey& out);

// Ctrl-Break (Ctrl with the Pause key).
bool IsBreakKey(const DomKey& dom);
// Alt+Enter: the page switches full screen on and off (page.js); the program never sees it.
bool IsFullScreenKey(const DomKey& dom);

// Whether the page takes the key from the browser (preventDefault): with no modifier every key
// the PC has but Tab (which moves the focus) and F2..F12 (the browser's reload, full screen and
// tools); with Ctrl only the game's commands N and Z, and Break; with Alt only Enter; nothing
// with the system key.
bool KeepFromBrowser(const DomKey& dom);
