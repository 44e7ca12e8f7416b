// The names of keys in input scripts (the headless tool's language, which a recorded
// session is written in): Enter Esc Space Backspace Up Down Left Right Home End PgUp PgDn
// NumLock F1..F10 Ctrl-A..Ctrl-Z Ctrl-Break KP1..KP9, one printable character (UTF-8), and
// for any other key the PC's codes in hex: @SS (scan code) or @SSCC (scan code, character)
// followed by k for a key of the keypad and c with Ctrl held.
#pragma once

#include <string>
#include <string_view>

#include "platform/pc/keyboard.h"

// A key as a script names it: a physical key, or the break key.
struct ScriptKey {
  HostKey key;
  bool breakKey = false;  // Ctrl-Break: no key code, the break is signalled
};

// The key a script name stands for; false for an unknown name.
bool ScriptKeyByName(std::string_view name, ScriptKey& out);
// The name a recording gives a key going down: its word or character when it has one that
// stands for exactly this key, else its codes. A key going up needs only its scan code.
std::string KeyDownName(const HostKey& key);
std::string KeyUpName(uint8_t scanCode);

// Two words the same but for the case of their ASCII letters.
bool SameWordIgnoringCase(std::string_view a, std::string_view b);
