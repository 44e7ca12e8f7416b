// The bus: the bound host, idle detection and the hand-over of control to the host.
#include "platform/pc/bus.h"

#include <cstdio>
#include <cstdlib>

namespace {

struct BusState {
  Host* host = nullptr;
  int quietPolls = 0;         // input polls in a row that found nothing new
  bool screenMarked = false;  // the host has heard ScreenChanged since it last had control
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
