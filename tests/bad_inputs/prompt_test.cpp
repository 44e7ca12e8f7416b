// Answers at the driver prompt: with EGAVGA.BGI missing from the current directory the
// program asks for the directory that holds it, as often as the answer does not.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/bad_inputs/bad_input_run.h"
#include "tests/support/driver_prompt.h"

using namespace driver_prompt;

namespace {

struct PromptCase {
  const char* name;
  std::vector<std::string> answers;  // typed in order
  int exitCode;
  // Includes the prompt that gets the accepted answer: "nowhere" then "lib" makes 2, and no answer
  // at all still makes 1.
  int prompts;
};

// 80 characters that name the folder "lib" (then anything: the answer is cut there).
std::string LongAnswer() {
  std::string path;
  while (path.size() < 77) path += "./";
  // The loop stops at 78 characters, so the cut to 77 leaves a trailing '.', which becomes '/'.
  // Adding "lib" makes exactly 80.
  path.resize(77);
  if (path.back() == '.') path.back() = '/';
  return path + "lib" + "/this-part-is-cut-off";
}

const PromptCase kCases[] = {
    {"NoSuchFolderThenTheRightOne", {"nowhere", "lib"}, 0, 2},
    {"AFileThenTheRightOne", {"quadrivo.pie", "lib"}, 0, 2},
    {"TheDriverFileItselfThenTheFolder", {"lib/EGAVGA.BGI", "lib"}, 0, 2},
    {"AFolderWithoutTheDriver", {"empty", "lib"}, 0, 2},
    {"AnEmptyAnswerTriesTheCurrentFolderAgain", {"", "lib"}, 0, 2},
    {"AccentedLettersInTheAnswer", {"direcci\u00f3n", "lib"}, 0, 2},
    {"WithABackslash", {"lib\\"}, 0, 1},
    {"WithASlash", {"lib/"}, 0, 1},
    {"CutAfterEightyCharacters", {LongAnswer()}, 0, 1},
    {"AFolderWithADamagedDriverEndsTheProgram", {"damaged"}, 1, 1},
    {"NoAnswerAtAllActsAsTheBreakKey", {}, 255, 1},
};

// Cases are named in reports, not dumped as bytes.
void PrintTo(const PromptCase& c, std::ostream* out) { *out << c.name; }

class PromptTest : public ::testing::TestWithParam<PromptCase> {};

TEST_P(PromptTest, AsksUntilTheDriverIsFound) {
  const PromptCase& c = GetParam();
  DataFolder folder;
  fs::create_directory(folder / "lib");
  fs::create_directory(folder / "empty");
  fs::create_directory(folder / "damaged");
  // Moved, not copied: a driver left in the current folder would be found without any prompt.
  fs::rename(folder / "EGAVGA.BGI", folder / "lib" / "EGAVGA.BGI");
  fs::copy_file(folder / "LITT.CHR", folder / "lib" / "LITT.CHR");
  WriteBytes(folder / "damaged" / "EGAVGA.BGI", RandomBytes(26, 7));
  std::string script;
  // An empty answer still becomes a "type" line, while an empty list adds none.
  for (const std::string& answer : c.answers) script += "type " + answer + "\n";
  script += "wait 300\nkey Esc\n";
  const ToolOutcome run = RunTool(folder.Path(), script);
  ASSERT_EQ(run.Trouble(), "");
  EXPECT_EQ(run.exitCode, c.exitCode) << run.out << run.err;
  // Message and prompt are matched as one string, so a message followed by "Error -4" is not
  // counted.
  EXPECT_EQ(Count(run.out, kMessage + kPrompt), c.prompts) << run.out;
  if (c.exitCode == 0) {
    EXPECT_TRUE(run.EndedNormally()) << run.out;
  } else if (c.exitCode == 1) {
    EXPECT_NE(run.out.find(kMessage + "Error -4\n"), std::string::npos) << run.out;
  } else {
    EXPECT_EQ(run.out, kMessage + kPrompt + "^C\n");
  }
}

INSTANTIATE_TEST_SUITE_P(BadInputs, PromptTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PromptCase>& test) {
                           return std::string(test.param.name);
                         });

}  // namespace
