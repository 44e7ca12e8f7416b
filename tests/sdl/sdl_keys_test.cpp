// The window's keys as PC keys, checked through to the BIOS codes the game reads.
#include "hosts/sdl/sdl_keys.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Window keys are followed here from SDL's codes to the characters and scan codes of the PC
// keyboard. TranslateKeyDown turns a key press into an action and a HostKey; a key to be delivered
// goes on through TranslateKey, once with Num Lock off and once with it on. Keys that await text
// stop before that step, and their characters are tested separately through TextInputKeys.
// PcScanCode is tested by itself, as a mapping from SDL scancode to PC scan code.
struct KeyCase {
  const char* name;
  SDL_Scancode scancode;
  SDL_Keycode keycode;
  // The expected ctrl flag is worked out from these bits, so the table has no column for it.
  uint16_t modifiers;
  // The action decides which later columns count: Deliver uses them all, AwaitText only scanCode
  // and keypad, and the others none, so their zeros are mere filler.
  SdlKeyAction action;
  uint8_t scanCode;  // the PC scan code handed over
  bool keypad;
  // For delivered keys: the BIOS pair the keyboard buffer gets with Num Lock off / on
  // (character, scan code); kNothing for a key that puts nothing in the buffer.
  int biosOff, biosOn;
};

// Packs the pair into one int with the character in the high byte, so that one comparison covers
// both: Enter, Bios(13, 0x1C), is 0x0D1C. Two byte values never give a negative result, which
// leaves negative numbers free for the markers below.
constexpr int Bios(int character, int scanCode) { return character << 8 | scanCode; }
constexpr int kNothing = -1;
// In a biosOff or biosOn column it skips the comparison for that Num Lock state only; keypad 5 is
// still checked with Num Lock on.
constexpr int kAny = -2;  // the keyboard's own choice, not the host's

// The scan code handed over and the one in the BIOS pair may differ. In the Ctrl-W row the key
// hands over 0x2C, its place on the keyboard, yet the pair holds 0x11, the code of W, beside
// character 23, since W is the 23rd letter.
const KeyCase kKeyCases[] = {
    {"Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, 0, SdlKeyAction::Deliver, 0x1C, false,
     Bios(13, 0x1C), Bios(13, 0x1C)},
    {"keypad Enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, 0, SdlKeyAction::Deliver, 0x1C, false,
     Bios(13, 0x1C), Bios(13, 0x1C)},
    {"Esc", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 0, SdlKeyAction::Deliver, 0x01, false, Bios(27, 0x01),
     Bios(27, 0x01)},
    {"Backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, 0, SdlKeyAction::Deliver, 0x0E, false,
     Bios(8, 0x0E), Bios(8, 0x0E)},
    {"Tab", SDL_SCANCODE_TAB, SDLK_TAB, 0, SdlKeyAction::Deliver, 0x0F, false, Bios(9, 0x0F),
     Bios(9, 0x0F)},
    {"Up", SDL_SCANCODE_UP, SDLK_UP, 0, SdlKeyAction::Deliver, 0x48, false, Bios(0, 0x48),
     Bios(0, 0x48)},
    {"Down", SDL_SCANCODE_DOWN, SDLK_DOWN, 0, SdlKeyAction::Deliver, 0x50, false, Bios(0, 0x50),
     Bios(0, 0x50)},
    {"Left", SDL_SCANCODE_LEFT, SDLK_LEFT, 0, SdlKeyAction::Deliver, 0x4B, false, Bios(0, 0x4B),
     Bios(0, 0x4B)},
    {"Right", SDL_SCANCODE_RIGHT, SDLK_RIGHT, 0, SdlKeyAction::Deliver, 0x4D, false, Bios(0, 0x4D),
     Bios(0, 0x4D)},
    {"Home", SDL_SCANCODE_HOME, SDLK_HOME, 0, SdlKeyAction::Deliver, 0x47, false, Bios(0, 0x47),
     Bios(0, 0x47)},
    {"End", SDL_SCANCODE_END, SDLK_END, 0, SdlKeyAction::Deliver, 0x4F, false, Bios(0, 0x4F),
     Bios(0, 0x4F)},
    {"PgUp", SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, 0, SdlKeyAction::Deliver, 0x49, false, Bios(0, 0x49),
     Bios(0, 0x49)},
    {"PgDn", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, 0, SdlKeyAction::Deliver, 0x51, false,
     Bios(0, 0x51), Bios(0, 0x51)},
    {"keypad 1", SDL_SCANCODE_KP_1, SDLK_KP_1, 0, SdlKeyAction::Deliver, 0x4F, true, Bios(0, 0x4F),
     Bios('1', 0x4F)},
    {"keypad 2", SDL_SCANCODE_KP_2, SDLK_KP_2, 0, SdlKeyAction::Deliver, 0x50, true, Bios(0, 0x50),
     Bios('2', 0x50)},
    {"keypad 3", SDL_SCANCODE_KP_3, SDLK_KP_3, 0, SdlKeyAction::Deliver, 0x51, true, Bios(0, 0x51),
     Bios('3', 0x51)},
    {"keypad 4", SDL_SCANCODE_KP_4, SDLK_KP_4, 0, SdlKeyAction::Deliver, 0x4B, true, Bios(0, 0x4B),
     Bios('4', 0x4B)},
    {"keypad 5", SDL_SCANCODE_KP_5, SDLK_KP_5, 0, SdlKeyAction::Deliver, 0x4C, true, kAny,
     Bios('5', 0x4C)},
    {"keypad 6", SDL_SCANCODE_KP_6, SDLK_KP_6, 0, SdlKeyAction::Deliver, 0x4D, true, Bios(0, 0x4D),
     Bios('6', 0x4D)},
    {"keypad 7", SDL_SCANCODE_KP_7, SDLK_KP_7, 0, SdlKeyAction::Deliver, 0x47, true, Bios(0, 0x47),
     Bios('7', 0x47)},
    {"keypad 8", SDL_SCANCODE_KP_8, SDLK_KP_8, 0, SdlKeyAction::Deliver, 0x48, true, Bios(0, 0x48),
     Bios('8', 0x48)},
    {"keypad 9", SDL_SCANCODE_KP_9, SDLK_KP_9, 0, SdlKeyAction::Deliver, 0x49, true, Bios(0, 0x49),
     Bios('9', 0x49)},
    {"F1", SDL_SCANCODE_F1, SDLK_F1, 0, SdlKeyAction::Deliver, 0x3B, false, Bios(0, 0x3B),
     Bios(0, 0x3B)},
    {"F10", SDL_SCANCODE_F10, SDLK_F10, 0, SdlKeyAction::Deliver, 0x44, false, Bios(0, 0x44),
     Bios(0, 0x44)},
    {"Num Lock", SDL_SCANCODE_NUMLOCKCLEAR, SDLK_NUMLOCKCLEAR, 0, SdlKeyAction::Deliver, 0x45,
     false, kNothing, kNothing},
    {"Shift alone", SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT, SdlKeyAction::Deliver, 0x2A,
     false, kNothing, kNothing},
    {"Ctrl-Z", SDL_SCANCODE_Z, SDLK_z, KMOD_LCTRL, SdlKeyAction::Deliver, 0x2C, false,
     Bios(26, 0x2C), Bios(26, 0x2C)},
    {"Ctrl-N", SDL_SCANCODE_N, SDLK_n, KMOD_RCTRL, SdlKeyAction::Deliver, 0x31, false,
     Bios(14, 0x31), Bios(14, 0x31)},
    // A layout whose Z sits where W is: the layout's letter decides.
    {"Ctrl-W on the Z key", SDL_SCANCODE_Z, SDLK_w, KMOD_LCTRL, SdlKeyAction::Deliver, 0x2C, false,
     Bios(23, 0x11), Bios(23, 0x11)},
    {"Ctrl-Up", SDL_SCANCODE_UP, SDLK_UP, KMOD_LCTRL, SdlKeyAction::Deliver, 0x48, false, kAny,
     kAny},
    {"Ctrl-keypad 7", SDL_SCANCODE_KP_7, SDLK_KP_7, KMOD_LCTRL, SdlKeyAction::Deliver, 0x47, true,
     Bios(0, 0x77), Bios(0, 0x77)},
    // Printable keys wait for their text.
    {"letter", SDL_SCANCODE_A, SDLK_a, 0, SdlKeyAction::AwaitText, 0x1E, false, 0, 0},
    {"shifted letter", SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT, SdlKeyAction::AwaitText, 0x1E, false, 0,
     0},
    {"Space", SDL_SCANCODE_SPACE, SDLK_SPACE, 0, SdlKeyAction::AwaitText, 0x39, false, 0, 0},
    {"the key right of L", SDL_SCANCODE_SEMICOLON, 0xF1, 0, SdlKeyAction::AwaitText, 0x27, false, 0,
     0},
    {"keypad plus", SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, 0, SdlKeyAction::AwaitText, 0x4E, false, 0,
     0},
    {"102nd key", SDL_SCANCODE_NONUSBACKSLASH, SDLK_LESS, 0, SdlKeyAction::AwaitText, 0x56, false,
     0, 0},
    // The host's own keys.
    {"Ctrl-Break", SDL_SCANCODE_PAUSE, SDLK_PAUSE, KMOD_LCTRL, SdlKeyAction::Break, 0, false, 0, 0},
    {"Pause", SDL_SCANCODE_PAUSE, SDLK_PAUSE, 0, SdlKeyAction::Ignore, 0, false, 0, 0},
    {"Alt+Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT, SdlKeyAction::ToggleFullScreen, 0,
     false, 0, 0},
    {"Windows key", SDL_SCANCODE_LGUI, SDLK_LGUI, 0, SdlKeyAction::Ignore, 0, false, 0, 0},
};

// Runs a key through the keyboard's own translation and packs the result as the table does. When
// TranslateKey returns false there is no pair, so kNothing is returned and the output is not read.
int BiosOf(const HostKey& key, uint8_t flags) {
  BiosKey out;
  if (!TranslateKey(key, flags, out)) return kNothing;
  return Bios(out.character, out.scanCode);
}

TEST(SdlKeys, KeyDownTable) {
  for (const KeyCase& c : kKeyCases) {
    SCOPED_TRACE(c.name);
    const SdlKeyDown k = TranslateKeyDown(c.scancode, c.keycode, c.modifiers);
    EXPECT_EQ(k.action, c.action);
    // The remaining actions hand over no key, so only the action itself is checked for them.
    if (c.action != SdlKeyAction::Deliver && c.action != SdlKeyAction::AwaitText) continue;
    EXPECT_EQ(k.key.scanCode, c.scanCode);
    // In the table only the keypad digits set this flag. Keypad Enter and keypad plus leave it
    // clear, as Num Lock does not change what they type.
    EXPECT_EQ(k.key.keypad, c.keypad);
    // KMOD_CTRL covers both Ctrl keys, so the Ctrl-N row, which holds the right one, expects the
    // flag too.
    EXPECT_EQ(k.key.ctrl, (c.modifiers & KMOD_CTRL) != 0);
    if (c.action == SdlKeyAction::AwaitText) {
      EXPECT_EQ(k.key.character, 0);  // the character is the text's, never guessed here
      continue;
    }
    // Flags of 0 mean Num Lock off. Keypad 1 then gives 0x004F, no character and its scan code;
    // with kNumLockFlag on the next line it gives 0x314F, the character '1' with the same scan
    // code.
    if (c.biosOff != kAny) { EXPECT_EQ(BiosOf(k.key, 0), c.biosOff); }
    if (c.biosOn != kAny) { EXPECT_EQ(BiosOf(k.key, kNumLockFlag), c.biosOn); }
  }
}

TEST(SdlKeys, KeyUpScanCodes) {
  EXPECT_EQ(PcScanCode(SDL_SCANCODE_A), 0x1E);
  EXPECT_EQ(PcScanCode(SDL_SCANCODE_1), 0x02);
  // On the digit row 0 comes after 9, so the codes run from 0x02 for 1 up to 0x0B for 0.
  EXPECT_EQ(PcScanCode(SDL_SCANCODE_0), 0x0B);
  EXPECT_EQ(PcScanCode(SDL_SCANCODE_Q), 0x10);
  EXPECT_EQ(PcScanCode(SDL_SCANCODE_M), 0x32);
  EXPECT_EQ(PcScanCode(SDL_SCANCODE_SLASH), 0x35);
  EXPECT_EQ(PcScanCode(SDL_SCANCODE_CAPSLOCK), 0x3A);
  EXPECT_EQ(PcScanCode(SDL_SCANCODE_RCTRL), 0x1D);
  EXPECT_EQ(PcScanCode(SDL_SCANCODE_DELETE), 0x53);
  EXPECT_EQ(PcScanCode(SDL_SCANCODE_F12), 0x58);
  // Zero is the answer for a key that has no PC scan code here.
  EXPECT_EQ(PcScanCode(SDL_SCANCODE_MENU), 0);
}

struct TextCase {
  const char* utf8;
  // The scan code of the key that the text belongs to, or 0 when no key is down.
  uint8_t scanCode;
  std::vector<std::pair<uint8_t, uint8_t>> keys;  // (scan code, CP437 character)
};

// Only the first character of a text takes the key's scan code. For "a€b" with 0x1E, a gets 0x1E,
// the euro sign is dropped and b gets 0. Incomplete UTF-8 and the control character 0x7F give no
// keys at all.
TEST(SdlKeys, TextInputAsCp437Keys) {
  // The euro row splits its literal before b because b is also a hex digit: written together, the
  // compiler would read it as part of the last escape.
  const TextCase cases[] = {
      {"\xC3\xB1", 0x27, {{0x27, 0xA4}}},  // ñ on its own key
      {"\xC3\x91", 0x27, {{0x27, 0xA5}}},  // Ñ
      {"\xC3\xA9", 0, {{0, 0x82}}},        // é with no key down
      {"\xC2\xBF", 0x0D, {{0x0D, 0xA8}}},  // ¿
      {"a", 0x1E, {{0x1E, 'a'}}},
      {"a\xE2\x82\xAC"
       "b",
       0x1E,
       {{0x1E, 'a'}, {0, 'b'}}},  // € has no CP437 code
      {"\xC3", 0x1E, {}},         // cut short
      {"\x7F", 0, {}},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.utf8);
    const std::vector<HostKey> keys = TextInputKeys(c.utf8, c.scanCode);
    // The sizes must match before the loop indexes both lists; rows that expect no keys end here,
    // with nothing to loop over.
    ASSERT_EQ(keys.size(), c.keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
      EXPECT_EQ(keys[i].scanCode, c.keys[i].first);
      EXPECT_EQ(keys[i].character, c.keys[i].second);
      // Text already names its character, so it must not be marked as a keypad key, whose meaning
      // depends on Num Lock, nor as a Ctrl combination.
      EXPECT_FALSE(keys[i].keypad);
      EXPECT_FALSE(keys[i].ctrl);
    }
  }
}

}  // namespace
