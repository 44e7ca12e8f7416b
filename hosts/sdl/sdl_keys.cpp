// The window's keys as PC keys: physical keys by their scan codes, characters from text input.
#include "hosts/sdl/sdl_keys.h"

#include "platform/pc/console.h"
#include "platform/pc/utf8.h"

namespace {

// The numeric keypad's keys that give digits while Num Lock is on (and '.' for Del).
bool IsKeypadDigitKey(SDL_Scancode s) {
  return (s >= SDL_SCANCODE_KP_1 && s <= SDL_SCANCODE_KP_0) || s == SDL_SCANCODE_KP_PERIOD;
}

// Keys of the typing area and the keypad's operators: their characters come as text input,
// shaped by the layout, Shift and dead keys.
bool IsPrintableKey(SDL_Scancode s) {
  if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_0) return true;  // letters and digits
  if (s >= SDL_SCANCODE_SPACE && s <= SDL_SCANCODE_SLASH) return true;
  switch (s) {
    case SDL_SCANCODE_NONUSBACKSLASH:
    case SDL_SCANCODE_KP_DIVIDE:
    case SDL_SCANCODE_KP_MULTIPLY:
    case SDL_SCANCODE_KP_MINUS:
    case SDL_SCANCODE_KP_PLUS: return true;
    default: return false;
  }
}

// With Ctrl held a printable key types no text of its own: the key code names its character
// (the layout's letter, so Ctrl-Z is Ctrl-Z on every layout).
uint8_t CtrlCharacter(SDL_Keycode keycode) {
  return keycode >= 32 && keycode < 127 ? static_cast<uint8_t>(keycode) : 0;
}

}  // namespace

uint8_t PcScanCode(SDL_Scancode s) {
  // The typing area's rows run in scan-code order on the PC.
  static constexpr SDL_Scancode kTopRow[] = {SDL_SCANCODE_1,           SDL_SCANCODE_2,
                                             SDL_SCANCODE_3,           SDL_SCANCODE_4,
                                             SDL_SCANCODE_5,           SDL_SCANCODE_6,
                                             SDL_SCANCODE_7,           SDL_SCANCODE_8,
                                             SDL_SCANCODE_9,           SDL_SCANCODE_0,
                                             SDL_SCANCODE_MINUS,       SDL_SCANCODE_EQUALS,
                                             SDL_SCANCODE_BACKSPACE,   SDL_SCANCODE_TAB,
                                             SDL_SCANCODE_Q,           SDL_SCANCODE_W,
                                             SDL_SCANCODE_E,           SDL_SCANCODE_R,
                                             SDL_SCANCODE_T,           SDL_SCANCODE_Y,
                                             SDL_SCANCODE_U,           SDL_SCANCODE_I,
                                             SDL_SCANCODE_O,           SDL_SCANCODE_P,
                                             SDL_SCANCODE_LEFTBRACKET, SDL_SCANCODE_RIGHTBRACKET,
                                             SDL_SCANCODE_RETURN,      SDL_SCANCODE_LCTRL,
                                             SDL_SCANCODE_A,           SDL_SCANCODE_S,
                                             SDL_SCANCODE_D,           SDL_SCANCODE_F,
                                             SDL_SCANCODE_G,           SDL_SCANCODE_H,
                                             SDL_SCANCODE_J,           SDL_SCANCODE_K,
                                             SDL_SCANCODE_L,           SDL_SCANCODE_SEMICOLON,
                                             SDL_SCANCODE_APOSTROPHE,  SDL_SCANCODE_GRAVE,
                                             SDL_SCANCODE_LSHIFT,      SDL_SCANCODE_BACKSLASH,
                                             SDL_SCANCODE_Z,           SDL_SCANCODE_X,
                                             SDL_SCANCODE_C,           SDL_SCANCODE_V,
                                             SDL_SCANCODE_B,           SDL_SCANCODE_N,
                                             SDL_SCANCODE_M,           SDL_SCANCODE_COMMA,
                                             SDL_SCANCODE_PERIOD,      SDL_SCANCODE_SLASH,
                                             SDL_SCANCODE_RSHIFT,      SDL_SCANCODE_KP_MULTIPLY,
                                             SDL_SCANCODE_LALT,        SDL_SCANCODE_SPACE,
                                             SDL_SCANCODE_CAPSLOCK};  // 02h .. 3Ah
  for (int i = 0; i < static_cast<int>(std::size(kTopRow)); ++i)
    if (kTopRow[i] == s) return static_cast<uint8_t>(0x02 + i);
  if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F10)
    return static_cast<uint8_t>(scan::F1 + (s - SDL_SCANCODE_F1));
  switch (s) {
    case SDL_SCANCODE_ESCAPE: return scan::Esc;
    case SDL_SCANCODE_RCTRL: return scan::Ctrl;
    case SDL_SCANCODE_RALT: return scan::Alt;
    case SDL_SCANCODE_NONUSHASH: return 0x2B;
    case SDL_SCANCODE_NONUSBACKSLASH: return 0x56;
    case SDL_SCANCODE_F11: return 0x57;
    case SDL_SCANCODE_F12: return 0x58;
    case SDL_SCANCODE_NUMLOCKCLEAR: return scan::NumLock;
    case SDL_SCANCODE_SCROLLLOCK: return 0x46;
    // The keypad and the cursor block share their make codes (the block's carry a prefix).
    case SDL_SCANCODE_KP_7:
    case SDL_SCANCODE_HOME: return scan::Home;
    case SDL_SCANCODE_KP_8:
    case SDL_SCANCODE_UP: return scan::Up;
    case SDL_SCANCODE_KP_9:
    case SDL_SCANCODE_PAGEUP: return scan::PgUp;
    case SDL_SCANCODE_KP_MINUS: return 0x4A;
    case SDL_SCANCODE_KP_4:
    case SDL_SCANCODE_LEFT: return scan::Left;
    case SDL_SCANCODE_KP_5: return scan::Centre;
    case SDL_SCANCODE_KP_6:
    case SDL_SCANCODE_RIGHT: return scan::Right;
    case SDL_SCANCODE_KP_PLUS: return 0x4E;
    case SDL_SCANCODE_KP_1:
    case SDL_SCANCODE_END: return scan::End;
    case SDL_SCANCODE_KP_2:
    case SDL_SCANCODE_DOWN: return scan::Down;
    case SDL_SCANCODE_KP_3:
    case SDL_SCANCODE_PAGEDOWN: return scan::PgDn;
    case SDL_SCANCODE_KP_0:
    case SDL_SCANCODE_INSERT: return scan::Insert;
    case SDL_SCANCODE_KP_PERIOD:
    case SDL_SCANCODE_DELETE: return scan::Delete;
    case SDL_SCANCODE_KP_ENTER: return scan::Enter;
    case SDL_SCANCODE_KP_DIVIDE: return 0x35;
    default: return 0;
  }
}

SdlKeyDown TranslateKeyDown(SDL_Scancode scancode, SDL_Keycode keycode, uint16_t modifiers) {
  const bool ctrl = (modifiers & KMOD_CTRL) != 0;
  SdlKeyDown out;
  if (scancode == SDL_SCANCODE_PAUSE) {
    out.action = ctrl ? SdlKeyAction::Break : SdlKeyAction::Ignore;
    return out;
  }
  const bool enter = scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER;
  if (enter && (modifiers & KMOD_ALT)) {
    out.action = SdlKeyAction::ToggleFullScreen;
    return out;
  }
  const uint8_t sc = PcScanCode(scancode);
  if (sc == 0) return out;
  out.key.scanCode = sc;
  out.key.ctrl = ctrl;
  if (IsKeypadDigitKey(scancode)) {
    out.key.keypad = true;
    out.action = SdlKeyAction::Deliver;
    out.textFollows = true;  // with the host's Num Lock on, the digit comes as text too
    return out;
  }
  if (IsPrintableKey(scancode)) {
    if (!ctrl) {
      out.action = SdlKeyAction::AwaitText;
      return out;
    }
    out.key.character = CtrlCharacter(keycode);
    out.action = SdlKeyAction::Deliver;
    out.textFollows = true;
    return out;
  }
  out.action = SdlKeyAction::Deliver;
  return out;
}

std::vector<HostKey> TextInputKeys(std::string_view utf8, uint8_t scanCode) {
  std::vector<HostKey> keys;
  for (std::size_t i = 0; i < utf8.size();) {
    const char32_t c = DecodeUtf8(utf8, i);
    if (c < 32 || c == 127) continue;  // controls come as keys, never as text
    const uint8_t code = UnicodeToCp437(c);
    if (code == 0) continue;
    keys.push_back(HostKey{keys.empty() ? scanCode : uint8_t{0}, false, code, false});
  }
  return keys;
}
