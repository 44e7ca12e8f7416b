// The machine: the reset to power-on, device by device, and the program run.
#include "platform/pc/machine.h"

#include "platform/pc/dos.h"
#include "platform/pc/frame.h"
#include "platform/pc/graph.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/mouse_driver.h"
#include "platform/pc/speaker.h"
#include "platform/pc/timer.h"
#include "platform/pc/vga.h"

namespace {

// Marks the program as running; on the way out, however the body ended, a request to end it
// is no longer acted on, and the files are closed and the speaker silenced.
struct ProgramExit {
  ProgramExit() { SetProgramRunning(true); }
  ~ProgramExit() {
    SetProgramRunning(false);
    SilenceSpeaker();
    ResetDos();
  }
};

}  // namespace

void ResetMachine(Host& host, const MachineOptions& options) {
  BindHost(host);
  ResetTimer();
  ResetVga();
  ResetMouseDriver();
  ResetFrame();
  ResetKeyboard(options.numLockOn);
  ResetSpeaker();
  ResetHeap(options.heapCapacity);
  ResetDos();
  SetCurrentDirectory(options.directory);
  SetProcessorClass(options.processorClass);
  ResetGraph();
}

int RunProgram(void (*body)()) {
  ProgramExit exit;
  try {
    body();
  } catch (const ProgramEnd& end) { return end.code; }
  return 0;
}
