// The machine: the bound host, the reset to power-on, the program run and idle detection.
#include "platform/machine.h"

#include <cstdio>
#include <cstdlib>
#include <limits>

#include "platform/dos.h"
#include "platform/graph.h"
#include "platform/keyboard.h"
#include "platform/mouse_driver.h"
#include "platform/speaker.h"
#include "platform/timer.h"
#include "platform/vga.h"

double NextTickDeadline();  // timer.cpp

namespace {

struct MachineState {
  Host* host = nullptr;
  int quietPolls = 0;         // input polls in a row that found nothing new
  bool screenMarked = false;  // the host has heard ScreenChanged since it last had control
} machine;

// Every call that gives the host control lets the next screen change be announced again.
void HandOverToHost() { machine.screenMarked = false; }

// Closes the files and silences the speaker on the way out, however the body ended.
struct ProgramExit {
  ~ProgramExit() {
    SilenceSpeaker();
    ResetDos();
  }
};

}  // namespace

void ResetMachine(Host& host, const MachineOptions& options) {
  machine = MachineState{};
  machine.host = &host;
  ResetTimer();
  ResetVga();
  ResetMouseDriver();
  ResetKeyboard(options.numLockOn);
  ResetSpeaker();
  ResetHeap(options.heapCapacity);
  ResetDos();
  SetCurrentDirectory(options.directory);
  SetProcessorClass(options.processorClass);
  ResetGraph();
}

Host& CurrentHost() {
  if (!machine.host) {
    std::fputs("the virtual PC was used before ResetMachine bound a host\n", stderr);
    std::abort();
  }
  return *machine.host;
}

int RunProgram(void (*body)()) {
  ProgramExit exit;
  try {
    body();
  } catch (const ProgramEnd& end) { return end.code; }
  return 0;
}

void NoteActivity() { machine.quietPolls = 0; }

void QuietPoll() {
  if (machine.quietPolls < kQuietPollsBeforeWait) {
    ++machine.quietPolls;
    return;
  }
  HostWaitForInput(NextTickDeadline());
}

void NoteScreenChange() {
  machine.quietPolls = 0;
  if (machine.screenMarked) return;
  machine.screenMarked = true;
  CurrentHost().ScreenChanged();
}

void HostPumpEvents() {
  HandOverToHost();
  CurrentHost().PumpEvents();
}

void HostWaitForInput(double deadline_ms) {
  HandOverToHost();
  CurrentHost().WaitForInput(deadline_ms);
}

void HostWaitUntil(double time_ms) {
  HandOverToHost();
  CurrentHost().WaitUntil(time_ms);
}

bool HostConsoleReadLine(std::string& utf8) {
  HandOverToHost();
  return CurrentHost().ConsoleReadLine(utf8);
}
