// The timer tick: interrupt vectors, tick scheduling on the host clock, delivery at poll points.
#include "platform/pc/timer.h"

#include <array>
#include <cmath>
#include <limits>

#include "platform/pc/bus.h"

namespace {

constexpr uint8_t kTickVector = 0x1C;

// What vector 1Ch holds at power-on: the BIOS's handler that only returns.
void DefaultTickHandler() {}

struct TimerState {
  std::array<InterruptHandler, 256> vectors{};
  double origin_ms = 0;   // the clock at reset: tick k falls due at origin + k periods
  uint64_t nextTick = 1;  // the number of the next tick to fall due
  bool inHandler = false;
} timer;

double TickDue(uint64_t k) { return timer.origin_ms + static_cast<double>(k) * kTickPeriodMs; }

// The first tick falling due strictly after time_ms. Computed from the tick's number, and
// checked against the very times PollPoint compares, so that a clock standing exactly on a
// due time (as after idling to it) moves on to the next tick and never rounds back onto it.
uint64_t FirstTickAfter(double time_ms) {
  const double periods = std::floor((time_ms - timer.origin_ms) / kTickPeriodMs);
  uint64_t k = periods < 0 ? 1 : static_cast<uint64_t>(periods) + 1;
  while (TickDue(k) <= time_ms) ++k;
  while (k > 1 && TickDue(k - 1) > time_ms) --k;
  return k;
}

// Marks the handler as running for its whole run, also when the program ends inside it.
struct HandlerRun {
  HandlerRun() { timer.inHandler = true; }
  ~HandlerRun() { timer.inHandler = false; }
};

// Runs the 1Ch handler once for every tick now due (overdue ticks are one tick); the next tick
// falls due at the first boundary after the handler returns, so ticks that fall due while it
// runs are dropped.
void DeliverTick() {
  const InterruptHandler handler = timer.vectors[kTickVector];
  if (handler != &DefaultTickHandler) {
    // A tick is an event like input arriving, and the handler may leave work for the main
    // program (a command to carry out): each gets its run of polls before the host may wait.
    NoteActivity();
    {
      HandlerRun run;
      handler();
    }
    NoteActivity();
  }
  timer.nextTick = FirstTickAfter(CurrentHost().NowMs());
}

}  // namespace

InterruptHandler GetInterruptVector(uint8_t vector) {
  PollPoint();
  return timer.vectors[vector];
}

void SetInterruptVector(uint8_t vector, InterruptHandler handler) {
  PollPoint();
  // An empty vector would send the interrupt nowhere; it gets the handler that only returns.
  if (!handler) handler = &DefaultTickHandler;
  if (timer.vectors[vector] == handler) return;
  // The polls under the BIOS's handler left the next tick where it was: it is the first after
  // now, as their deliveries would have made it.
  if (vector == kTickVector && timer.vectors[vector] == &DefaultTickHandler)
    timer.nextTick = FirstTickAfter(CurrentHost().NowMs());
  timer.vectors[vector] = handler;
  NoteActivity();
}

// Under the BIOS's handler a tick does nothing, so the clock is not read: the program's
// start-up drawing alone passes some 15,000 poll points.
void PollPoint() {
  EndIfRequested();
  if (timer.inHandler || timer.vectors[kTickVector] == &DefaultTickHandler) return;
  if (CurrentHost().NowMs() >= TickDue(timer.nextTick)) DeliverTick();
}

bool InTickHandler() { return timer.inHandler; }

namespace {

// The due time of the next tick that has work to do: a handler other than the default one is
// installed and none is running. Infinity otherwise.
double NextTickDeadline() {
  if (timer.inHandler || timer.vectors[kTickVector] == &DefaultTickHandler)
    return std::numeric_limits<double>::infinity();
  return TickDue(timer.nextTick);
}

}  // namespace

void QuietPoll() {
  if (QuietLongEnough()) HostWaitForInput(NextTickDeadline());
}

void WaitMilliseconds(uint32_t delay_ms) {
  PollPoint();
  NoteActivity();
  const double end_ms = CurrentHost().NowMs() + delay_ms;
  while (CurrentHost().NowMs() < end_ms) {
    HostWaitUntil(std::min(end_ms, NextTickDeadline()));
    PollPoint();
  }
}

double NowMs() { return CurrentHost().NowMs(); }

void ResetTimer() {
  timer.vectors.fill(&DefaultTickHandler);
  timer.inHandler = false;
  timer.origin_ms = CurrentHost().NowMs();
  timer.nextTick = 1;
}
