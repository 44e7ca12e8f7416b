// The bus: the bound host, idle detection and the hand-over of control to the host.
#include "platform/pc/bus.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

struct BusState {
  Host* host = nullptr;
  int quietPolls = 0;         // input polls in a row that found nothing new
  bool screenMarked = false;  // the host has heard ScreenChanged since it last had control
  bool programRunning = false;
  bool endRequested = false;
  int endCode = 0;
  std::string farewell;
  void (*endInPlace)(int code) = nullptr;
} bus;

// Every call that gives the host control lets the next screen change be announced again.
void HandOverToHost() { bus.screenMarked = false; }

}  // namespace

void BindHost(Host& host) {
  bus = BusState{};
  bus.host = &host;
}

Host& CurrentHost() {
  if (!bus.host) {
    std::fputs("the virtual PC was used before ResetMachine bound a host\n", stderr);
    std::abort();
  }
  return *bus.host;
}

void RequestProgramEnd(int code, std::string farewell) {
  bus.endRequested = true;
  bus.endCode = code;
  bus.farewell = std::move(farewell);
  bus.quietPolls = 0;
}

void EndIfRequested() {
  if (!bus.endRequested || !bus.programRunning) return;
  bus.endRequested = false;
  CurrentHost().ConsoleOutput(bus.farewell);
  LeaveProgram(bus.endCode);
}

void LeaveProgram(int code) {
  if (bus.endInPlace) bus.endInPlace(code);
  throw ProgramEnd{code};
}

void SetProgramEndInPlace(void (*handler)(int code)) { bus.endInPlace = handler; }

bool ProgramEndRequested() { return bus.endRequested && bus.programRunning; }

void SetProgramRunning(bool running) {
  bus.programRunning = running;
  bus.endRequested = false;
}

void NoteActivity() { bus.quietPolls = 0; }

bool QuietLongEnough() {
  if (bus.quietPolls < kQuietPollsBeforeWait) {
    ++bus.quietPolls;
    return false;
  }
  return true;
}

void NoteScreenChange() {
  bus.quietPolls = 0;
  if (bus.screenMarked) return;
  bus.screenMarked = true;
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
