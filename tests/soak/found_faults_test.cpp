// Faults the soak and the bad-input tests found, each pinned by a small run on the headless
// host.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "devices/mouse.h"
#include "platform/pc/dos.h"
#include "platform/pc/graph.h"
#include "platform/pc/keyboard.h"
#include "tests/support/script_run.h"
#include "tests/support/temp_folder.h"

namespace {

// The main loop's way of reading the mouse: the position, then whether a button was pressed.
// `shift` extra polls before the loop move the moment at which the host, idle, hands input
// over from one of these calls to the next.
int shift = 0;
int seenX = -1, seenY = -1;

void ReadLikeTheMainLoop() {
  MouseStart();
  mouseTextMode = false;
  for (int i = 0; i < shift; ++i) KeyWaiting();
  for (;;) {
    KeyWaiting();
    ReadMouse();
    if (MousePressed()) {
      seenX = MouseState.mouseX;
      seenY = MouseState.mouseY;
      EndProgram(0);
    }
  }
}

// A click at a new place, by either button, is seen at that place, in whichever of the
// loop's calls the host hands it over.
TEST(FoundFaults, AClickIsSeenWhereItWasMade) {
  for (const char* button : {"left", "right"}) {
    for (shift = 0; shift < 4; ++shift) {
      seenX = seenY = -1;
      const RunResult run =
          RunBodyScript(ReadLikeTheMainLoop, std::string("wait 50\nclick 100 150 ") + button);
      EXPECT_EQ(run.exitCode, 0);
      EXPECT_EQ(seenX, 100) << button << " button, shift " << shift;
      EXPECT_EQ(seenY, 150) << button << " button, shift " << shift;
    }
  }
}

// Resting the pointer on any of the four buttons shows its tip: the tick routine's look at
// every button before the tip's wait is no idle program, even at the last button.
TEST(FoundFaults, EveryButtonShowsItsTip) {
  constexpr int kButtonX[4] = {15, 38, 61, 84};
  for (int b = 0; b < 4; ++b) {
    const int x = kButtonX[b] + 8, y = 31;
    const RunResult run =
        RunScript("wait 300\nmove " + std::to_string(x) + " " + std::to_string(y) +
                  "\nwait 1500\nshot tip.png\nmove 300 300\nwait 100\nkey Esc\n");
    EXPECT_EQ(run.exitCode, 0);
    const Screenshot& shot = run.shots.at("tip.png");
    EXPECT_EQ(shot.At(x + 10, y + 11), 0x000000u) << "tip border, button " << b + 1;  // black
    EXPECT_EQ(shot.At(x + 12, y + 13), 0xFFFF00u) << "tip fill, button " << b + 1;    // yellow
  }
}

// The script line that clicks on a square (column and row 1..8) with the left button.
std::string ClickSquare(int column, int row) {
  return "click " + std::to_string(40 * column + 20) + " " + std::to_string(430 - 40 * row) + "\n";
}

// After Black's short castling the rook's home h8 keeps its unmoved mark; a white knight that
// comes to stand there is still erased by a new game, so h8 shows Black's rook alone.
TEST(FoundFaults, ANewGameErasesAPieceOnACastledRooksHome) {
  const int moves[][4] = {{7, 1, 8, 3}, {7, 8, 8, 6},  // Nh3 Nh6
                          {8, 3, 7, 5}, {7, 7, 7, 6},  // Ng5 g6
                          {1, 2, 1, 3}, {6, 8, 7, 7},  // a3 Bg7
                          {1, 3, 1, 4}, {5, 8, 7, 8},  // a4 0-0
                          {7, 5, 6, 7}, {1, 7, 1, 6},  // Nxf7 a6
                          {6, 7, 8, 8}};               // Nh8
  std::string script = "wait 300\nshot start.png\n";
  for (const auto& m : moves)
    script += ClickSquare(m[0], m[1]) + ClickSquare(m[2], m[3]) + "wait 700\n";
  script += "move 500 300\nwait 50\nshot knight.png\nkey Ctrl-N\nwait 300\nshot new.png\nkey Esc\n";
  const RunResult run = RunScript(script);
  EXPECT_EQ(run.exitCode, 0);
  const Screenshot &start = run.shots.at("start.png"), &knight = run.shots.at("knight.png"),
                   &fresh = run.shots.at("new.png");
  int knightDiffers = 0, newDiffers = 0;
  for (int y = 93; y <= 126; ++y) {
    for (int x = 323; x <= 356; ++x) {
      knightDiffers += knight.At(x, y) != start.At(x, y);
      newDiffers += fresh.At(x, y) != start.At(x, y);
    }
  }
  EXPECT_GT(knightDiffers, 0) << "the knight does not stand on h8";
  EXPECT_EQ(newDiffers, 0) << "h8 after the new game";
}

int startResult = 1;

void StartTheLibrary() {
  int driver = VGA, mode = VGAHi;
  InitGraph(driver, mode, "");
  startResult = GraphResult();
}

// A driver or font file that is there but cannot be read is, like a damaged one, a file the
// library cannot use: the driver's start fails with a graphics error, the font gives way to
// the 8 x 8 font. Neither ends the program with a run-time error.
TEST(FoundFaults, UnreadableLibraryFilesAreUnusable) {
  namespace fs = std::filesystem;
  const bool root = geteuid() == 0;
  for (const char* locked : {"EGAVGA.BGI", "LITT.CHR"}) {
    const TempFolder folder("unreadable-library");
    folder.OpenToAll();
    const fs::path& dir = folder.Path();
    for (const char* file : {"EGAVGA.BGI", "LITT.CHR"})
      fs::copy_file(fs::path(DistDirectory()) / file, dir / file);
    fs::permissions(dir / locked, fs::perms::none);
    if (root && seteuid(65534) != 0)
      GTEST_SKIP() << "running as root and cannot act as the user nobody";
    MachineOptions options;
    options.directory = dir.string();
    startResult = 1;
    const RunResult run = RunBodyScript(StartTheLibrary, "", options);
    if (root) { ASSERT_EQ(seteuid(0), 0); }
    EXPECT_EQ(run.exitCode, 0) << locked << ": " << run.errors;
    EXPECT_EQ(startResult, std::string(locked) == "EGAVGA.BGI" ? grInvalidDriver : grOk) << locked;
  }
}

// A folder given to quadrivo-headless as its script is bad usage, reported as such, not an
// empty script that runs the program.
TEST(FoundFaults, AFolderIsNoScript) {
  const ToolRun run = RunHeadlessTool({"--dir", DistDirectory(), DistDirectory()});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find(DistDirectory() + ": Is a directory"), std::string::npos) << run.err;
  EXPECT_EQ(run.out, "");
}

}  // namespace
