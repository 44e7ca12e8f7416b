// The whole program through the real quadrivo-headless: the break key in the game, and the
// prompt for the driver's directory when the driver is not in the current directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/e2e/screen_reading.h"
#include "tests/e2e/tool_folder.h"
#include "tests/support/driver_prompt.h"
#include "tests/support/script_run.h"

using namespace driver_prompt;

namespace {

namespace fs = std::filesystem;

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

class ToolProgramTest : public ToolFolderTest {
 protected:
  ToolRun Run(const std::string& script, const std::string& directory = DistDirectory()) {
    const fs::path path = folder / "script.txt";
    std::ofstream(path) << script;
    return RunHeadlessTool({"--dir", directory, path.string()}, folder.string());
  }
};

TEST_F(ToolProgramTest, TheBreakKeyEndsTheGameAtOnceWithExitCode255) {
  // Also with a piece picked up; closing the window is the break key too.
  for (const char* how : {"key Ctrl-Break", "close"}) {
    SCOPED_TRACE(how);
    const ToolRun run = Run(std::string("wait 300\nkey Enter\nwait 100\n") + how + "\n");
    EXPECT_EQ(run.exitCode, 255) << run.err;
    EXPECT_EQ(run.out, "^C\n");  // no fade, no closing lines
  }
}

struct PromptCase {
  const char* what;
  std::string answers;  // script lines
  int exitCode, prompts;
};

TEST_F(ToolProgramTest, TheDriverDirectoryIsAskedForUntilAnAnswerHoldsTheDriver) {
  // The game's files without the graphics library's: those are in build/dist, and in a
  // folder of the game's whose name has 80 characters.
  const fs::path game = folder / "game";
  const std::string longName(80, 'd');
  fs::create_directories(game / longName);
  for (const auto& entry : fs::directory_iterator(DistDirectory())) {
    const std::string name = entry.path().filename().string();
    if (!entry.is_regular_file() || name == "quadrivo-headless") continue;
    const bool library = name == "EGAVGA.BGI" || name == "LITT.CHR";
    fs::copy_file(entry.path(), (library ? game / longName : game) / name);
  }
  ASSERT_TRUE(fs::exists(game / longName / "EGAVGA.BGI"));
  ASSERT_TRUE(fs::exists(game / longName / "LITT.CHR"));

  const std::string dist = DistDirectory();
  const PromptCase cases[] = {
      {"a wrong answer, then the right one", "type nowhere\ntype " + dist + "\n", 0, 2},
      {"an empty answer tries the current directory again", "type\ntype " + dist + "\n", 0, 2},
      {"a long answer is cut to 80 characters", "type " + longName + "xyz\n", 0, 1},
      {"cut, a long answer may miss",
       "type " + longName.substr(1) + "xyz\nwait 100\nkey Ctrl-Break\n", 255, 2},
      {"the break key at the prompt", "wait 100\nkey Ctrl-Break\n", 255, 1},
  };
  for (const PromptCase& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(folder / "game.png");
    const ToolRun run =
        Run(c.answers + "move 376 56\nwait 300\nshot game.png\nkey Esc\n", game.string());
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    EXPECT_EQ(run.out.substr(0, kMessage.size() + kPrompt.size()), kMessage + kPrompt);
    EXPECT_EQ(Count(run.out, kMessage + kPrompt), c.prompts) << run.out;
    if (c.exitCode != 0) {
      EXPECT_TRUE(EndsWith(run.out, kPrompt + "^C\n")) << run.out;
      EXPECT_FALSE(fs::exists(folder / "game.png"));
      continue;
    }
    // The game ran, with the small font from the answer's directory, and ended as always.
    EXPECT_TRUE(EndsInClosingLines(run.out)) << run.out;
    const ScreenIndices screen = ShotFile((folder / "game.png").string());
    EXPECT_TRUE(BoardShows(screen, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR"));
    EXPECT_TRUE(StatusLineReads(screen, "Comienza partida, juegan las blancas"));
    EXPECT_TRUE(TurnBoxShows(screen, 0, 0));
  }
}

TEST_F(ToolProgramTest, AWrongAnswerIsEchoedAndFollowedByAnEmptyLine) {
  const fs::path game = folder / "game";
  fs::create_directories(game);
  const std::string dist = DistDirectory();
  const ToolRun run = Run("type nowhere\ntype " + dist + "\nwait 300\nkey Esc\n", game.string());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const std::string start = kMessage + kPrompt + "nowhere\n\n" + kMessage + kPrompt + dist + "\n\n";
  ASSERT_EQ(run.out.substr(0, start.size()), start);
  EXPECT_TRUE(IsClosingLines(run.out.substr(start.size()))) << run.out;
}

}  // namespace
