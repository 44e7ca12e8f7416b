// The names a recording gives keys read back as the very keys: words and characters where one
// stands for exactly the key, the PC's codes for any other.
#include "platform/pc/key_names.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct NamedCase {
  HostKey key;
  std::string down;  // the name KeyDownName gives it
  std::string up;    // and KeyUpName its scan code
};

const NamedCase kCases[] = {
    {{0x1C, false, 0, false}, "Enter", "Enter"},
    {{0x3B, false, 0, false}, "F1", "F1"},
    {{0x44, false, 0, false}, "F10", "F10"},
    {{0x4C, true, 0, false}, "KP5", "KP5"},  // the keypad's centre has no other name
    {{0x48, true, 0, false}, "KP8", "Up"},   // the keypad's arrow
    {{0x1E, false, 'a', false}, "a", "a"},   // a character typed by its key
    {{0x1E, false, 'A', false}, "A", "a"},   // with Shift
    {{0x2C, false, 'z', true}, "Ctrl-Z", "z"},
    {{0x00, false, 0xA4, false}, "\xC3\xB1", "@00"},  // n with tilde, by an input method
    {{0x27, false, 0xA4, false}, "@27a4", ";"},       // the same typed by a key of its own
    {{0x38, false, 0, false}, "@3800", "@38"},        // Alt, a key the game has no name for
    {{0x47, true, 0, true}, "@4700kc", "Home"},       // Ctrl with the keypad's Home
    {{0x02, false, '!', false}, "!", "1"},            // ! from the key of 1
};

TEST(KeyNames, ARecordedKeyReadsBackAsTheSameKey) {
  for (const NamedCase& c : kCases) {
    const std::string down = KeyDownName(c.key);
    EXPECT_EQ(down, c.down);
    ScriptKey read;
    ASSERT_TRUE(ScriptKeyByName(down, read)) << down;
    EXPECT_FALSE(read.breakKey);
    EXPECT_EQ(read.key.scanCode, c.key.scanCode) << down;
    EXPECT_EQ(read.key.keypad, c.key.keypad) << down;
    EXPECT_EQ(read.key.character, c.key.character) << down;
    EXPECT_EQ(read.key.ctrl, c.key.ctrl) << down;

    const std::string up = KeyUpName(c.key.scanCode);
    EXPECT_EQ(up, c.up);
    ASSERT_TRUE(ScriptKeyByName(up, read)) << up;
    EXPECT_EQ(read.key.scanCode, c.key.scanCode) << up;
  }
}

TEST(KeyNames, CodesThatAreNotWholeAreNoKeys) {
  ScriptKey key;
  for (const char* name : {"@1", "@1c0", "@zz", "@1c0dx", "@1c0dck", "@1c0d0d"})
    EXPECT_FALSE(ScriptKeyByName(name, key)) << name;
  ASSERT_TRUE(ScriptKeyByName("@", key));  // alone, the character
  EXPECT_EQ(key.key.character, '@');
}

}  // namespace
