// The timer tick: interrupt vectors, tick scheduling on the host clock, delivery at poll points.
#include "platform/timer.h"

#include <array>
#include <cmath>
#include <limits>

#include "platform/machine.h"

namespace {

constexpr uint8_t kTickVector = 0x1C;

// What vector 1Ch holds at power-on: the BIOS's handler that only returns.
void DefaultTickHandler() {}

struct TimerState {
  std::array<InterruptHandler, 256> vectors{};
  double origin_ms = 0;    // the clock at reset: ticks fall due at origin + k periods
  double nextTick_ms = 0;  // the due time of the next tick
  bool inHandler = false;
} timer;

// The first tick boundary strictly after time_ms.
double NextBoundaryAfter(double time_ms) {
  const double periods = std::floor((time_ms - timer.origin_ms) / kTickPeriodMs) + 1;
  return timer.origin_ms + periods * kTickPeriodMs;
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
    HandlerRun run;
    handler();
  }
  timer.nextTick_ms = NextBoundaryAfter(CurrentHost().NowMs());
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
  timer.vectors[vector] = handler;
  NoteActivity();
}

void PollPoint() {
  if (timer.inHandler) return;
  if (CurrentHost().NowMs() >= timer.nextTick_ms) DeliverTick();
}

bool InTickHandler() { return timer.inHandler; }

// The due time of the next tick that has work to do: a handler other than the default one is
// installed and none is running. Infinity otherwise.
double NextTickDeadline() {
  if (timer.inHandler || timer.vectors[kTickVector] == &DefaultTickHandler)
    return std::numeric_limits<double>::infinity();
  return timer.nextTick_ms;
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
  timer.nextTick_ms = timer.origin_ms + kTickPeriodMs;
}
