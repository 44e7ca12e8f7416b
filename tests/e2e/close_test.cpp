// A close request from outside (the window closed, the session ending) ends the program as the
// break key does, within 100 ms, whatever the program is doing: also while a loop of the
// toolbar's tick routine follows a tip or a held button, which reads no keys.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/e2e/screen_reading.h"
#include "tests/e2e/tool_folder.h"
#include "tests/support/script_run.h"

namespace {

namespace fs = std::filesystem;

// The virtual time a script has waited by its end.
double WaitedMs(const std::string& script) {
  std::istringstream lines(script);
  double total_ms = 0;
  for (std::string verb; lines >> verb;) {
    if (verb == "wait") {
      double ms = 0;
      lines >> ms;
      total_ms += ms;
    }
    lines.ignore(1 << 20, '\n');
  }
  return total_ms;
}

struct CloseCase {
  const char* state;
  std::string before;  // the script that brings the program into the state
};

TEST(CloseRequest, EndsTheProgramWithin100msInEveryState) {
  const CloseCase cases[] = {
      {"the board", "move 200 200\nwait 300\n"},
      {"a tip shown", "move 20 34\nwait 2000\n"},
      {"a toolbar button held", "move 20 34\nwait 100\npress\nwait 500\n"},
      {"the about box", "move 200 200\nwait 300\nkey F1\nwait 1500\n"},
      {"the promotion dialog", ClickMoves("a2a4 b7b5 a4b5 a7a6 b5a6 c8b7 a6b7 b8c6") +
                                   "click 100 150\nwait 100\nclick 60 110\nwait 300\n"},
  };
  for (const CloseCase& c : cases) {
    SCOPED_TRACE(c.state);
    const RunResult run = RunScript(c.before + "close\nwait 50000\n");
    EXPECT_EQ(run.exitCode, 255) << run.errors;
    EXPECT_FALSE(run.scriptExhausted);
    EXPECT_EQ(run.console, "^C\n");
    EXPECT_LT(run.end_ms - WaitedMs(c.before), 100);
  }
}

class CloseToolTest : public ToolFolderTest {};

TEST_F(CloseToolTest, TheToolEndsOnACloseWhileATipShows) {
  std::ofstream(folder / "script.txt") << "move 20 34\nwait 2000\nclose\nwait 50000\n";
  const ToolRun run = RunHeadlessTool({"--dir", DistDirectory(), (folder / "script.txt").string()},
                                      folder.string());
  EXPECT_EQ(run.exitCode, 255) << run.err;
  EXPECT_EQ(run.out, "^C\n");
}

}  // namespace
