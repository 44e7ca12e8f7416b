// The quadrivo-headless executable on tiny scripts: its exit codes, outputs and files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "tests/support/script_run.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

class ToolTest : public ::testing::Test {
 protected:
  std::string Script(const std::string& text, const std::string& name = "script.txt") {
    const fs::path path = folder / name;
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

TEST_F(ToolTest, TextsPrintsTheStandingTextsInReadingOrder) {
  const ToolRun run = RunHeadlessTool(
      {"--dir", DistDirectory(), Script("wait 500\ntexts\nkey Esc\n")}, folder.string());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  std::istringstream out(run.out);
  std::string line;
  ASSERT_TRUE(std::getline(out, line));
  EXPECT_EQ(line, "texts at 500 ms");
  std::vector<std::string> lines;
  while (std::getline(out, line) && !line.empty()) lines.push_back(line);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "25 4 82 15 15 small 5 Quadrivo");  // the title bar, at the top
  EXPECT_EQ(lines.back(), "16 461 213 470 0 small 4 Comienza partida, juegan las blancas");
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

// A run of the tool that must neither hang nor grow without bound, whatever it is given: killed
// after a minute, and an allocation past a gigabyte fails (AddressSanitizer reserves far more
// address space than that, so its builds run without that limit).
constexpr ToolLimits kGuarded {
  60,
#if defined(__SANITIZE_ADDRESS__)
      0
#else
      1ull << 30
#endif
};

TEST_F(ToolTest, TheScriptIsReadAsTheRunNeedsIt) {
  // 40 MB of script: its memory is its longest line, not its size.
  {
    std::ofstream big(folder / "big.txt");
    const std::string comment = " # " + std::string(1000, 'x') + "\n";
    big << "wait 500\n";
    for (int i = 0; i < 40000; ++i) big << "move " << i % 600 << ' ' << i % 400 << comment;
    big << "key Esc\n";
  }
  ToolRun run =
      RunHeadlessTool({"--dir", DistDirectory(), (folder / "big.txt").string()}, {}, kGuarded);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_LT(run.peakResident_kb, 20 * 1024);

  // Input without a line end is refused once a line is longer than any script needs.
  run = RunHeadlessTool({"--dir", DistDirectory(), "/dev/zero"}, {}, kGuarded);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.err, "quadrivo-headless: /dev/zero: line 1: longer than 16777216 bytes\n");
  EXPECT_LT(run.peakResident_kb, 40 * 1024);
}

TEST_F(ToolTest, AScriptFromAPipeRunsAndItsBadLineIsReportedWhenReached) {
  const std::string fifo = (folder / "script.fifo").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const auto& [script, exitCode, err] :
       {std::tuple{"wait 500\nkey Esc\n", 0, ""},
        std::tuple{"wait 500\njump\nkey Esc\n", 2,
                   "quadrivo-headless: script.fifo: line 2: unknown command 'jump'\n"}}) {
    std::thread writer([&fifo, text = std::string(script)] {
      const int fd = open(fifo.c_str(), O_WRONLY);
      if (fd >= 0 && write(fd, text.data(), text.size()) >= 0) close(fd);
    });
    const ToolRun run =
        RunHeadlessTool({"--dir", DistDirectory(), "script.fifo"}, folder.string(), kGuarded);
    writer.join();
    EXPECT_EQ(run.exitCode, exitCode) << script;
    EXPECT_EQ(run.err, err);
  }
}

TEST_F(ToolTest, AnOutputThatIsNoRegularFileIsRefusedAtOnce) {
  // A FIFO nobody reads would block its open for ever; a device is no place for a screenshot.
  ASSERT_EQ(mkfifo((folder / "tones.fifo").c_str(), 0600), 0);
  ASSERT_EQ(mkfifo((folder / "shot.png").c_str(), 0600), 0);
  const std::string shot = Script("wait 500\nshot shot.png\nkey Esc\n", "shot.txt");
  const std::string esc = Script("key Esc\n");
  for (const auto& [args, refused] :
       {std::pair{std::vector<std::string>{"--tones", "tones.fifo", esc}, "tones.fifo"},
        std::pair{std::vector<std::string>{"--tones", "/dev/null", esc}, "/dev/null"},
        std::pair{std::vector<std::string>{"--wav", "/dev/null", esc}, "/dev/null"},
        std::pair{std::vector<std::string>{shot}, "shot.png"}}) {
    std::vector<std::string> all{"--dir", DistDirectory()};
    all.insert(all.end(), args.begin(), args.end());
    const ToolRun run = RunHeadlessTool(all, folder.string(), kGuarded);
    EXPECT_EQ(run.exitCode, 4) << refused << ": " << run.err;
    EXPECT_NE(run.err.find(std::string(refused) + ": not a regular file"), std::string::npos)
        << run.err;
  }
}

}  // namespace
