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

}  // namespace
