// The quadrivo-headless executable on tiny scripts: its exit codes, outputs and files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "tests/support/script_run.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

class ToolTest : public ::testing::Test {
 protected:
  std::string Script(const std::string& text) {
    const fs::path path = folder / "script.txt";
    std::ofstream(path) << text;
    return path.string();
  }
  TempFolder scratch{"tool"};
  fs::path folder = scratch.Path();
};

TEST_F(ToolTest, BadUsageAndBadScriptsStopBeforeTheProgram) {
  ToolRun run = RunHeadlessTool({});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("usage: quadrivo-headless"), std::string::npos) << run.err;

  run = RunHeadlessTool({"--cpu", "9", Script("key Esc\n")});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("--cpu"), std::string::npos) << run.err;

  run = RunHeadlessTool({"--dir", (folder / "nowhere").string(), Script("key Esc\n")});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("no such directory"), std::string::npos) << run.err;

  run = RunHeadlessTool({(folder / "missing.txt").string()});
  EXPECT_EQ(run.exitCode, 2);

  run = RunHeadlessTool({Script("key Esc\nwait soon\n")});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("line 2: bad number 'soon'"), std::string::npos) << run.err;
  EXPECT_EQ(run.out, "");
}

TEST_F(ToolTest, TheProgramsTextAndExitCodeComeThrough) {
  const std::string tones = (folder / "tones.txt").string();
  const ToolRun run = RunHeadlessTool({"--cpu", "1", "--tones", tones, Script("")});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, "Necesita un procesador 386 o superior.\n");
  EXPECT_TRUE(fs::exists(tones));
  EXPECT_EQ(fs::file_size(tones), 0u);
}

TEST_F(ToolTest, AGameRunWritesItsScreenshotsAndTonesAndEndsOnEsc) {
  // Enter on the empty square two rows up from the cursor is refused with a tone.
  const ToolRun run = RunHeadlessTool(
      {"--dir", DistDirectory(), "--tones", "tones.txt",
       Script("wait 500\nshot board.png\nkey Up\nkey Up\nkey Enter\nwait 500\nkey Esc\n")},
      folder.string());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const Screenshot shot = ReadPng((folder / "board.png").string());
  ASSERT_EQ(shot.rgb.size(), 640u * 480u);
  EXPECT_GT(std::set<uint32_t>(shot.rgb.begin(), shot.rgb.end()).size(), 4u);  // a drawn screen
  std::ifstream tones(folder / "tones.txt");
  double start_ms = 0, duration_ms = 0;
  unsigned frequency_hz = 0;
  ASSERT_TRUE(tones >> start_ms >> frequency_hz >> duration_ms);
  EXPECT_GE(start_ms, 500);
  EXPECT_GT(frequency_hz, 0u);
  EXPECT_GT(duration_ms, 0);
}

TEST_F(ToolTest, AScriptThatEndsFirstIsReported) {
  const ToolRun run = RunHeadlessTool({"--dir", DistDirectory(), Script("wait 200\n")});
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_NE(run.err.find("the script ended"), std::string::npos) << run.err;
}

TEST_F(ToolTest, MemoryIsBoundedByTheScriptNotByTheVirtualTime) {
  // The about box types its lines with a tone a letter for as long as it is open: two virtual
  // days of it are over a million tones, none of which may be kept in memory.
  const std::string script =
      Script("wait 300\nkey F1\nwait 200000000\nkey Esc\nwait 100\nkey Esc\n");
  for (const bool toneLog : {false, true}) {
    SCOPED_TRACE(toneLog ? "with a tone log" : "without a tone log");
    std::vector<std::string> args{"--dir", DistDirectory(), script};
    if (toneLog) args.insert(args.begin(), {"--tones", (folder / "tones.txt").string()});
    const ToolRun run = RunHeadlessTool(args, folder.string());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_LT(run.peakResident_kb, 20 * 1024);
  }
  // Every tone reached the log, written as it ended.
  std::ifstream tones(folder / "tones.txt");
  std::size_t lines = 0;
  for (std::string line; std::getline(tones, line);) ++lines;
  EXPECT_GT(lines, 1000000u);
}

}  // namespace
