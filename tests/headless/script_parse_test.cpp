// The script language: which lines parse to what, and what a bad line says.
#include <gtest/gtest.h>

#include "hosts/headless/script.h"

namespace {

// Checks the two steps that turn script text into data, without running any program:
// ScriptKeyByName for one key name, ParseScript for a whole script. Key names go through a table
// whose rows pair a name with the fields it must yield. One long script covers the good lines, its
// commands checked by index, so adding a line shifts those after it. Bad scripts are matched
// against the full error text, so rewording a message in the parser means changing it here too.
struct KeyCase {
  const char* name;
  // Zero where a character has no key to stand for it: ñ yields only its character.
  uint8_t scanCode;
  bool keypad;
  // A CP437 code, though names are UTF-8: C3 B1 (ñ) becomes A4. Zero for keys that type nothing by
  // themselves, and Ctrl-z keeps 'z' rather than a control code.
  uint8_t character;
  bool ctrl;
};

TEST(ScriptKeys, NamesGiveTheirPhysicalKeys) {
  const KeyCase cases[] = {
      {"Enter", 0x1C, false, 0, false},    {"esc", 0x01, false, 0, false},
      {"Space", 0x39, false, ' ', false},  {"Backspace", 0x0E, false, 0, false},
      {"Up", 0x48, false, 0, false},       {"PgDn", 0x51, false, 0, false},
      {"Home", 0x47, false, 0, false},     {"F1", 0x3B, false, 0, false},
      {"F10", 0x44, false, 0, false},      {"NumLock", 0x45, false, 0, false},
      {"KP1", 0x4F, true, 0, false},       {"KP5", 0x4C, true, 0, false},
      {"KP9", 0x49, true, 0, false},       {"Ctrl-N", 0x31, false, 'n', true},
      {"Ctrl-z", 0x2C, false, 'z', true},  {"a", 0x1E, false, 'a', false},
      {"Q", 0x10, false, 'Q', false},      {"7", 0x08, false, '7', false},
      {"#", 0x04, false, '#', false},      {"?", 0x35, false, '?', false},
      {"\xC3\xB1", 0, false, 0xA4, false},  // ñ
      {"\xC3\xA1", 0, false, 0xA0, false},  // á
  };
  for (const KeyCase& c : cases) {
    ScriptKey key;
    ASSERT_TRUE(ScriptKeyByName(c.name, key)) << c.name;
    EXPECT_FALSE(key.breakKey) << c.name;
    EXPECT_EQ(key.key.scanCode, c.scanCode) << c.name;
    EXPECT_EQ(key.key.keypad, c.keypad) << c.name;
    EXPECT_EQ(key.key.character, c.character) << c.name;
    EXPECT_EQ(key.key.ctrl, c.ctrl) << c.name;
  }
  ScriptKey brk;
  ASSERT_TRUE(ScriptKeyByName("Ctrl-Break", brk));
  EXPECT_TRUE(brk.breakKey);
  // Near misses around the accepted ranges F1 to F10 and KP1 to KP9, a number with a leading zero,
  // Ctrl without a letter, and a UTF-8 lead byte with nothing after it.
  for (const char* bad : {"F0", "F11", "F01", "KP0", "KP10", "Ctrl-1", "Ctrl-", "Enterr", "ab",
                          "\xE2\x82\xAC" /* € has no CP437 form */, "\xC3", "\x01"}) {
    ScriptKey key;
    EXPECT_FALSE(ScriptKeyByName(bad, key)) << bad;
  }
}

TEST(ScriptParser, GoodLinesBecomeCommandsWithTheirLineNumbers) {
  const char* script =
      "# a comment line\n"
      "\n"
      "key Enter   # trailing comment\n"
      "down Up\r\n"
      "  up Up\n"
      "type  C:\\BGI dir  # the directory\n"
      "type\n"
      "move 639 479\n"
      "press\n"
      "release right\n"
      "click 10 20 right\n"
      "wait 250\n"
      "shot out/a#1.PNG\n"
      "close\n"
      "key #\n";
  std::vector<ScriptCommand> c;
  std::string error;
  ASSERT_TRUE(ParseScript(script, c, error)) << error;
  // Must stop the test on a mismatch, since the checks below index up to c[12].
  ASSERT_EQ(c.size(), 13u);
  EXPECT_EQ(c[0].line, 3);
  EXPECT_EQ(c[0].verb, ScriptVerb::Key);
  EXPECT_EQ(c[0].key.key.scanCode, 0x1C);
  EXPECT_EQ(c[1].verb, ScriptVerb::Down);
  EXPECT_EQ(c[1].key.key.scanCode, 0x48);
  EXPECT_EQ(c[2].verb, ScriptVerb::Up);
  EXPECT_EQ(c[2].line, 5);
  EXPECT_EQ(c[3].verb, ScriptVerb::Type);
  // The blank inside the text stays; those around it and the comment go.
  EXPECT_EQ(c[3].text, "C:\\BGI dir");
  EXPECT_EQ(c[4].verb, ScriptVerb::Type);
  // A bare type enters an empty line, whereas a bare key or shot is an error.
  EXPECT_EQ(c[4].text, "");
  EXPECT_EQ(c[5].verb, ScriptVerb::Move);
  EXPECT_EQ(c[5].x, 639);
  EXPECT_EQ(c[5].y, 479);
  EXPECT_EQ(c[6].verb, ScriptVerb::Press);
  // With no button named, left (0) is meant; right is 1.
  EXPECT_EQ(c[6].button, 0);
  EXPECT_EQ(c[7].verb, ScriptVerb::Release);
  EXPECT_EQ(c[7].button, 1);
  EXPECT_EQ(c[8].verb, ScriptVerb::Click);
  EXPECT_EQ(c[8].x, 10);
  EXPECT_EQ(c[8].y, 20);
  EXPECT_EQ(c[8].button, 1);
  EXPECT_EQ(c[9].wait_ms, 250);
  EXPECT_EQ(c[10].verb, ScriptVerb::Shot);
  // A # inside a word does not start a comment, and the .png ending may be in capitals.
  EXPECT_EQ(c[10].text, "out/a#1.PNG");
  EXPECT_EQ(c[11].verb, ScriptVerb::Close);
  EXPECT_EQ(c[12].key.key.character, '#');
  EXPECT_EQ(c[12].line, 15);
}

TEST(ScriptParser, BadLinesAreReportedWithTheirNumber) {
  struct BadCase {
    const char* script;
    const char* error;
  };
  const BadCase cases[] = {
      {"jump 3", "line 1: unknown command 'jump'"},
      {"key Enter\n\nkey Tab", "line 3: unknown key 'Tab'"},
      {"key", "line 1: key: missing arguments"},
      {"key a b", "line 1: key: unexpected 'b'"},
      {"up Ctrl-Break", "line 1: Ctrl-Break cannot be held: use key Ctrl-Break"},
      {"move 10", "line 1: move: missing arguments"},
      {"move 10 x", "line 1: bad number 'x'"},
      {"move -1 5", "line 1: bad number '-1'"},
      {"move 640 5", "line 1: number '640' out of range 0..639"},
      {"click 5 480", "line 1: number '480' out of range 0..479"},
      {"click 5 5 middle", "line 1: bad button 'middle' (left or right)"},
      {"press up", "line 1: bad button 'up' (left or right)"},
      {"wait", "line 1: wait: missing arguments"},
      {"wait 1.5", "line 1: bad number '1.5'"},
      {"wait 99999999999", "line 1: bad number '99999999999'"},
      {"shot", "line 1: shot: missing arguments"},
      {"shot screen.bmp", "line 1: shot needs a file name ending in .png"},
      {"close now", "line 1: close: unexpected 'now'"},
      {"texts all", "line 1: texts: unexpected 'all'"},
      {"numlock maybe", "line 1: numlock takes on or off"},
      {"# Num Lock is set at power-on\nwait 5\nnumlock off",
       "line 3: numlock: only as the script's first command"},
  };
  for (const BadCase& c : cases) {
    std::vector<ScriptCommand> commands;
    std::string error;
    EXPECT_FALSE(ParseScript(c.script, commands, error)) << c.script;
    EXPECT_EQ(error, c.error) << c.script;
    // Two of the scripts start with a valid command, so this also shows that a failure discards
    // what was already parsed.
    EXPECT_TRUE(commands.empty()) << c.script;
  }
}

}  // namespace
