// DOM keyboard events to PC keys: positions by the event's code, characters by its key.
#include "hosts/web/web_keys.h"

#include "platform/pc/console.h"
#include "platform/pc/utf8.h"

namespace {

struct CodeScan {
  std::string_view code;
  uint8_t scanCode;
};

// Set 1 make codes by position. The keys of the cursor block and the keypad's Enter and /
// have the same make codes as their twins (the PC sends them after an E0 prefix).
// clang-format off
constexpr CodeScan kCodeScans[] = {
    {"Escape", 0x01}, {"Digit1", 0x02}, {"Digit2", 0x03}, {"Digit3", 0x04}, {"Digit4", 0x05},
    {"Digit5", 0x06}, {"Digit6", 0x07}, {"Digit7", 0x08}, {"Digit8", 0x09}, {"Digit9", 0x0A},
    {"Digit0", 0x0B}, {"Minus", 0x0C}, {"Equal", 0x0D}, {"Backspace", 0x0E}, {"Tab", 0x0F},
    {"KeyQ", 0x10}, {"KeyW", 0x11}, {"KeyE", 0x12}, {"KeyR", 0x13}, {"KeyT", 0x14},
    {"KeyY", 0x15}, {"KeyU", 0x16}, {"KeyI", 0x17}, {"KeyO", 0x18}, {"KeyP", 0x19},
    {"BracketLeft", 0x1A}, {"BracketRight", 0x1B}, {"Enter", 0x1C}, {"NumpadEnter", 0x1C},
    {"ControlLeft", 0x1D}, {"ControlRight", 0x1D},
    {"KeyA", 0x1E}, {"KeyS", 0x1F}, {"KeyD", 0x20}, {"KeyF", 0x21}, {"KeyG", 0x22},
    {"KeyH", 0x23}, {"KeyJ", 0x24}, {"KeyK", 0x25}, {"KeyL", 0x26}, {"Semicolon", 0x27},
    {"Quote", 0x28}, {"Backquote", 0x29}, {"ShiftLeft", 0x2A}, {"Backslash", 0x2B},
    {"KeyZ", 0x2C}, {"KeyX", 0x2D}, {"KeyC", 0x2E}, {"KeyV", 0x2F}, {"KeyB", 0x30},
    {"KeyN", 0x31}, {"KeyM", 0x32}, {"Comma", 0x33}, {"Period", 0x34}, {"Slash", 0x35},
    {"NumpadDivide", 0x35}, {"ShiftRight", 0x36}, {"NumpadMultiply", 0x37},
    {"AltLeft", 0x38}, {"AltRight", 0x38}, {"Space", 0x39}, {"CapsLock", 0x3A},
    {"F1", 0x3B}, {"F2", 0x3C}, {"F3", 0x3D}, {"F4", 0x3E}, {"F5", 0x3F}, {"F6", 0x40},
    {"F7", 0x41}, {"F8", 0x42}, {"F9", 0x43}, {"F10", 0x44}, {"NumLock", 0x45},
    {"ScrollLock", 0x46},
    {"Numpad7", 0x47}, {"Numpad8", 0x48}, {"Numpad9", 0x49}, {"NumpadSubtract", 0x4A},
    {"Numpad4", 0x4B}, {"Numpad5", 0x4C}, {"Numpad6", 0x4D}, {"NumpadAdd", 0x4E},
    {"Numpad1", 0x4F}, {"Numpad2", 0x50}, {"Numpad3", 0x51}, {"Numpad0", 0x52},
    {"NumpadDecimal", 0x53}, {"IntlBackslash", 0x56}, {"F11", 0x57}, {"F12", 0x58},
    {"Home", 0x47}, {"ArrowUp", 0x48}, {"PageUp", 0x49}, {"ArrowLeft", 0x4B},
    {"ArrowRight", 0x4D}, {"End", 0x4F}, {"ArrowDown", 0x50}, {"PageDown", 0x51},
    {"Insert", 0x52}, {"Delete", 0x53},
};
// clang-format on

// The keypad's digit keys and its point: they give digits or cursor moves by Num Lock.
bool IsKeypadDigitKey(std::string_view code) {
  if (code == "NumpadDecimal") return true;
  return code.size() == 7 && code.substr(0, 6) == "Numpad" && code[6] >= '0' && code[6] <= '9';
}

// The code point of a key value that is one character ("a", "ñ"), or 0 for a key name
// ("Enter", "Dead") and anything that is not one well-formed UTF-8 sequence.
char32_t SingleCharacter(std::string_view key) {
  char32_t c = 0;
  return SingleCodePoint(key, c) ? c : 0;
}

bool IsFunctionKeyAfterF1(std::string_view code) {
  return code.size() >= 2 && code.size() <= 3 && code[0] == 'F' && code != "F1" && code[1] >= '0' &&
         code[1] <= '9';
}

// AltGr arrives as Ctrl and Alt together; what it types is a plain character.
bool CtrlHeld(const DomKey& dom) { return dom.ctrl && !dom.alt; }

}  // namespace

uint8_t DomCodeScanCode(std::string_view code) {
  for (const CodeScan& entry : kCodeScans)
    if (entry.code == code) return entry.scanCode;
  return 0;
}

bool TranslateDomKey(const DomKey& dom, HostKey& out) {
  if (dom.meta) return false;
  if (IsFullScreenKey(dom)) return false;
  HostKey key;
  key.scanCode = DomCodeScanCode(dom.code);
  key.keypad = IsKeypadDigitKey(dom.code);
  key.ctrl = CtrlHeld(dom);
  // The keypad's digits are the virtual PC's to choose by its own Num Lock, whatever the
  // browser's is. Elsewhere printable characters only: control characters come from the
  // key's position and Ctrl.
  const char32_t c = key.keypad ? 0 : SingleCharacter(dom.key);
  if (c >= 32 && c != 127) key.character = UnicodeToCp437(c);
  if (key.scanCode == 0 && key.character == 0) return false;
  out = key;
  return true;
}

bool IsFullScreenKey(const DomKey& dom) {
  return dom.alt && !dom.ctrl && !dom.meta && (dom.code == "Enter" || dom.code == "NumpadEnter");
}

bool IsBreakKey(const DomKey& dom) {
  return CtrlHeld(dom) && (dom.code == "Pause" || dom.key == "Cancel");
}

bool KeepFromBrowser(const DomKey& dom) {
  if (dom.meta) return false;
  if (IsBreakKey(dom) || IsFullScreenKey(dom)) return true;
  if (dom.ctrl || dom.alt) return CtrlHeld(dom) && (dom.code == "KeyN" || dom.code == "KeyZ");
  if (dom.code == "Tab" || IsFunctionKeyAfterF1(dom.code)) return false;
  HostKey unused;
  return TranslateDomKey(dom, unused);
}
