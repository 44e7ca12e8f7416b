// Faults the soak found, each pinned by a small run on the headless host.
#include <gtest/gtest.h>

#include <string>

#include "devices/mouse.h"
#include "platform/dos.h"
#include "platform/keyboard.h"
#include "tests/support/script_run.h"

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
      const RunResult run = RunBodyScript(ReadLikeTheMainLoop, std::string("wait 50\nclick 100 150 ") + button);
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
    const RunResult run = RunScript("wait 300\nmove " + std::to_string(x) + " " + std::to_string(y) +
                                    "\nwait 1500\nshot tip.png\nmove 300 300\nwait 100\nkey Esc\n");
    EXPECT_EQ(run.exitCode, 0);
    const Screenshot& shot = run.shots.at("tip.png");
    EXPECT_EQ(shot.At(x + 10, y + 11), 0x000000u) << "tip border, button " << b + 1;  // black
    EXPECT_EQ(shot.At(x + 12, y + 13), 0xFFFF00u) << "tip fill, button " << b + 1;   // yellow
  }
}

}  // namespace
