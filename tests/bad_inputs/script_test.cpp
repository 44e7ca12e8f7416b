// Script lines that make no sense to quadrivo-headless: each is reported with its line number
// and exit code 2, before the program starts.
#include <gtest/gtest.h>

#include <string>

#include "tests/bad_inputs/bad_input_run.h"

namespace {

struct ScriptCase {
  const char* name;
  std::string line;
  std::string message;  // what the report says after "line 3: "
};

const ScriptCase kCases[] = {
    {"UnknownCommand", "jump 3", "unknown command 'jump'"},
    {"KeyWithoutAName", "key", "key: missing arguments"},
    {"UnknownKey", "key Enterr", "unknown key 'Enterr'"},
    {"TwoKeys", "key Enter Esc", "key: unexpected 'Esc'"},
    {"WordForANumber", "wait soon", "bad number 'soon'"},
    {"NegativeWait", "wait -5", "bad number '-5'"},
    {"WaitTooLong", "wait 99999999999", "bad number '99999999999'"},
    {"XOffTheScreen", "move 640 10", "number '640' out of range 0..639"},
    {"YOffTheScreen", "click 10 480", "number '480' out of range 0..479"},
    {"MoveWithOneCoordinate", "move 10", "move: missing arguments"},
    {"MiddleButton", "click 10 10 middle", "bad button 'middle' (left or right)"},
    {"UnknownButton", "press sideways", "bad button 'sideways' (left or right)"},
    {"ShotNotPng", "shot screen.bmp", "shot needs a file name ending in .png"},
    {"HeldBreakKey", "down Ctrl-Break", "Ctrl-Break cannot be held: use key Ctrl-Break"},
    {"CloseWithAnArgument", "close now", "close: unexpected 'now'"},
    {"FunctionKeyElevenDoesNotExist", "key F11", "unknown key 'F11'"},
    {"ControlDigit", "key Ctrl-5", "unknown key 'Ctrl-5'"},
    // What the script holds is echoed with its control bytes and broken UTF-8 escaped and cut
    // after 80 characters, so that a script can neither steer the terminal nor flood it.
    {"NulByteInAKeyName", std::string("key Esc\0", 8), "unknown key 'Esc\\x00'"},
    {"BrokenUtf8", "key \xC3", "unknown key '\\xc3'"},
    {"TerminalControls", "key \x1b]0;title\x07\x1b[31m",
     "unknown key '\\x1b]0;title\\x07\\x1b[31m'"},
    {"ControlCharactersOfUnicode",
     "jump\xC2\x9B"
     "2J",
     "unknown command 'jump\\xc2\\x9b2J'"},
    {"BackslashIsDoubledSoNoTextPassesForAnEscape", "key \\x17", "unknown key '\\\\x17'"},
    {"AccentedLettersStayAsTheyAre", "key \xC3\xA9t\xC3\xA9", "unknown key '\xC3\xA9t\xC3\xA9'"},
    {"LongLine", "x" + std::string(10000, 'y'),
     "unknown command 'x" + std::string(79, 'y') + "...'"},
    {"LongArgument", "key " + std::string(10000000, '\x1b'),
     "unknown key '" +
         [] {
           std::string shown;
           for (int i = 0; i < 80; ++i) shown += "\\x1b";
           return shown;
         }() +
         "...'"},
};

// Cases are named in reports, not dumped as bytes.
void PrintTo(const ScriptCase& c, std::ostream* out) { *out << c.name; }

class ScriptTest : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(ScriptTest, IsReportedWithItsLine) {
  const ScriptCase& c = GetParam();
  DataFolder folder;
  const ToolOutcome run = RunTool(folder.Path(), "wait 10\n# a comment\n" + c.line + "\nkey Esc\n");
  ASSERT_EQ(run.Trouble(), "");
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.err, "quadrivo-headless: script.txt: line 3: " + c.message + "\n");
  EXPECT_EQ(run.out, "") << "the program ran";
}

INSTANTIATE_TEST_SUITE_P(BadInputs, ScriptTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ScriptCase>& test) {
                           return std::string(test.param.name);
                         });

// A script that cannot be read: no such file, or a folder.
TEST(BadScriptFile, IsBadUsage) {
  DataFolder folder;
  fs::create_directory(folder / "scripts");
  for (const char* name : {"missing.txt", "scripts"}) {
    const ToolOutcome run = RunToolOn(folder.Path(), name);
    ASSERT_EQ(run.Trouble(), "");
    EXPECT_EQ(run.exitCode, 2) << name << ": " << run.err;
    EXPECT_NE(run.err.find(std::string("quadrivo-headless: ") + name + ": "), std::string::npos)
        << run.err;
    EXPECT_EQ(run.out, "") << name;
  }
}

}  // namespace
