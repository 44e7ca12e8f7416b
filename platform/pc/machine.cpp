// The machine: the reset to power-on, device by device, and the program run.
#include "platform/pc/machine.h"

#include <cstdlib>

#include "platform/pc/dos.h"
#include "platform/pc/frame.h"
#include "platform/pc/graph.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/mouse_driver.h"
#include "platform/pc/speaker.h"
#include "platform/pc/timer.h"
#include "platform/pc/vga.h"

namespace {

// On the way out, however the body ended, a request to end the program is no longer acted on,
// and the files are closed and the speaker silenced.
void CleanUpAfterProgram() {
  SetProgramRunning(false);
  SilenceSpeaker();
  ResetDos();
}

// Marks the program as running, and cleans up after it when the run returns.
struct ProgramExit {
  ProgramExit() { SetProgramRunning(true); }
  ~ProgramExit() { CleanUpAfterProgram(); }
};

void (*programEndedInPlace)(int code) = nullptr;

[[noreturn]] void EndInPlace(int code) {
  CleanUpAfterProgram();
  programEndedInPlace(code);
  std::abort();  // the handler never returns
}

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

int RunProgram(void (*body)(), void (*endedInPlace)(int code)) {
  programEndedInPlace = endedInPlace;
  SetProgramEndInPlace(endedInPlace ? EndInPlace : nullptr);
  ProgramExit exit;
  try {
    body();
  } catch (const ProgramEnd& end) { return end.code; }
  return 0;
}
