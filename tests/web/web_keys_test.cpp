// The page's keys as the BIOS codes the game reads, and which keys the page keeps from the
// browser.
#include "hosts/web/web_keys.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Follows a browser key through two steps: TranslateDomKey turns it into a host key or turns it
// down, and TranslateKey makes the BIOS character and scan code from that and the Num Lock flag.
// The main table records at which step each key stops. The other tests hold the scan codes of key
// positions against those of the US characters, and check which keys the page withholds from the
// browser and which combination counts as the break.
constexpr uint8_t kNumLockOn = kNumLockFlag, kNumLockOff = 0;

// typesCode matters only when delivered is true, and character and scanCode only when both are; in
// the other rows they are zero and not compared.
struct KeyCase {
  const char* name;
  DomKey dom;
  uint8_t flags;
  bool delivered;  // the virtual PC hears of the key
  bool typesCode;  // it puts a code in the BIOS buffer
  uint8_t character, scanCode;
};

// code names the key's position and key what it produces under the current layout, so the two can
// differ: on a Spanish layout the Semicolon position produces an n with tilde.
DomKey Key(const char* code, const char* key, bool ctrl = false, bool alt = false,
           bool meta = false) {
  return DomKey{code, key, ctrl, alt, meta};
}

// Keys without a character give 0 and their scan code. Ctrl with a letter gives its place in the
// alphabet, N being 14 and Z 26, with or without Shift. AltGr arrives as Ctrl and Alt together but
// must still give the plain '@'. The n with tilde comes in as two UTF-8 bytes and leaves as the
// single code page 437 byte 0xA4.
const KeyCase kKeyCases[] = {
    {"arrow up", Key("ArrowUp", "ArrowUp"), kNumLockOn, true, true, 0, 0x48},
    {"Enter", Key("Enter", "Enter"), kNumLockOn, true, true, 13, 0x1C},
    {"keypad Enter", Key("NumpadEnter", "Enter"), kNumLockOn, true, true, 13, 0x1C},
    {"Esc", Key("Escape", "Escape"), kNumLockOn, true, true, 27, 0x01},
    {"F1", Key("F1", "F1"), kNumLockOn, true, true, 0, 0x3B},
    {"Backspace", Key("Backspace", "Backspace"), kNumLockOn, true, true, 8, 0x0E},
    {"Space", Key("Space", " "), kNumLockOn, true, true, ' ', 0x39},
    {"Ctrl-N", Key("KeyN", "n", true), kNumLockOn, true, true, 14, 0x31},
    {"Ctrl-Z", Key("KeyZ", "z", true), kNumLockOn, true, true, 26, 0x2C},
    {"Ctrl-Shift-Z", Key("KeyZ", "Z", true), kNumLockOn, true, true, 26, 0x2C},
    {"letter", Key("KeyA", "a"), kNumLockOn, true, true, 'a', 0x1E},
    {"shifted letter", Key("KeyA", "A"), kNumLockOn, true, true, 'A', 0x1E},
    {"n tilde of a Spanish layout", Key("Semicolon", "\xC3\xB1"), kNumLockOn, true, true, 0xA4,
     0x27},
    {"AltGr character", Key("Digit2", "@", true, true), kNumLockOn, true, true, '@', 0x03},
    {"keypad 7, Num Lock on", Key("Numpad7", "7"), kNumLockOn, true, true, '7', 0x47},
    {"keypad 7, Num Lock off", Key("Numpad7", "7"), kNumLockOff, true, true, 0, 0x47},
    // The browser's Num Lock is off, the program's on: the program's decides.
    {"keypad Home, Num Lock on", Key("Numpad7", "Home"), kNumLockOn, true, true, '7', 0x47},
    {"keypad 5, Num Lock off", Key("Numpad5", "Clear"), kNumLockOff, true, false, 0, 0},
    {"cursor block Home", Key("Home", "Home"), kNumLockOn, true, true, 0, 0x47},
    {"keypad plus", Key("NumpadAdd", "+"), kNumLockOn, true, true, '+', 0x4E},
    {"dead key", Key("Quote", "Dead"), kNumLockOn, true, false, 0, 0},
    {"Shift alone", Key("ShiftLeft", "Shift"), kNumLockOn, true, false, 0, 0},
    {"system key held", Key("KeyZ", "z", false, false, true), kNumLockOn, false, false, 0, 0},
    {"Alt+Enter", Key("Enter", "Enter", false, true), kNumLockOn, false, false, 0, 0},
    {"a key the PC has not", Key("AudioVolumeUp", "AudioVolumeUp"), kNumLockOn, false, false, 0, 0},
};

TEST(WebKeys, TranslateToTheBiosCodesTheGameReads) {
  for (const KeyCase& c : kKeyCases) {
    SCOPED_TRACE(c.name);
    HostKey key;
    ASSERT_EQ(TranslateDomKey(c.dom, key), c.delivered);
    // A key that is turned down leaves no host key to translate, so the second step is skipped.
    if (!c.delivered) continue;
    BiosKey bios;
    ASSERT_EQ(TranslateKey(key, c.flags, bios), c.typesCode);
    if (!c.typesCode) continue;
    EXPECT_EQ(bios.character, c.character);
    EXPECT_EQ(bios.scanCode, c.scanCode);
  }
}

// The typing area by position: each key's scan code is the one the keyboard gives the US
// character printed on it.
TEST(WebKeys, TypingAreaPositionsHaveTheUsScanCodes) {
  const std::string letters = "abcdefghijklmnopqrstuvwxyz", digits = "0123456789";
  struct Named {
    std::string code;
    uint8_t character;
  };
  // Punctuation positions have names of their own and are listed by hand; letters and digits
  // follow a pattern and are added below, 'a' becoming "KeyA" and '7' becoming "Digit7".
  std::vector<Named> keys = {{"Minus", '-'},        {"Equal", '='},      {"BracketLeft", '['},
                             {"BracketRight", ']'}, {"Semicolon", ';'},  {"Quote", '\''},
                             {"Backquote", '`'},    {"Backslash", '\\'}, {"Comma", ','},
                             {"Period", '.'},       {"Slash", '/'}};
  for (char c : letters) keys.push_back({std::string("Key") + char(c - 'a' + 'A'), uint8_t(c)});
  for (char c : digits) keys.push_back({std::string("Digit") + c, uint8_t(c)});
  for (const Named& k : keys) {
    SCOPED_TRACE(k.code);
    BiosKey bios;
    // The expected scan code comes from TranslateKey, given only the character, so the position
    // table is checked against a separate source instead of a second list in this test.
    ASSERT_TRUE(TranslateKey(HostKey{0, false, k.character, false}, kNumLockOn, bios));
    EXPECT_EQ(DomCodeScanCode(k.code), bios.scanCode);
  }
}

TEST(WebKeys, TheGamesKeysAreKeptFromTheBrowserAndItsOwnAreNot) {
  // Keeping a key and delivering it are separate decisions: Alt+Enter is kept from the browser
  // here although TranslateDomKey does not deliver it. Modifiers can turn the answer round: the
  // left arrow is kept but not with Alt, and Z is kept with Ctrl but not with the system key.
  const struct {
    DomKey dom;
    bool kept;
  } cases[] = {
      {Key("ArrowLeft", "ArrowLeft"), true},
      {Key("Space", " "), true},
      {Key("Backspace", "Backspace"), true},
      {Key("Enter", "Enter"), true},
      {Key("Escape", "Escape"), true},
      {Key("F1", "F1"), true},
      {Key("Slash", "/"), true},
      {Key("PageDown", "PageDown"), true},
      {Key("KeyN", "n", true), true},
      {Key("KeyZ", "z", true), true},
      {Key("Pause", "Cancel", true), true},
      {Key("Enter", "Enter", false, true), true},
      {Key("Tab", "Tab"), false},
      {Key("F5", "F5"), false},
      {Key("F12", "F12"), false},
      {Key("KeyR", "r", true), false},
      {Key("KeyC", "c", true), false},
      {Key("ArrowLeft", "ArrowLeft", false, true), false},
      {Key("KeyZ", "z", false, false, true), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.dom.code) + (c.dom.ctrl ? " with Ctrl" : "") +
                 (c.dom.alt ? " with Alt" : "") + (c.dom.meta ? " with the system key" : ""));
    EXPECT_EQ(KeepFromBrowser(c.dom), c.kept);
  }
}

TEST(WebKeys, CtrlWithPauseIsTheBreakKey) {
  // With Ctrl held, the Pause key may report its key as "Pause" or "Cancel", and both must count.
  // Pause alone and Ctrl-C must not.
  EXPECT_TRUE(IsBreakKey(Key("Pause", "Pause", true)));
  EXPECT_TRUE(IsBreakKey(Key("Pause", "Cancel", true)));
  EXPECT_FALSE(IsBreakKey(Key("Pause", "Pause")));
  EXPECT_FALSE(IsBreakKey(Key("KeyC", "c", true)));
}

}  // namespace
