/*
 * Steps a clock through queued input times, asking the source for more only when the queue is
 * empty. Each time taken off here is matched by one HandOver of the source, so both queues must
 * keep the same order.
 */
#include "platform/pc/input_timeline.h"

#include <algorithm>
#include <cmath>

#include "platform/pc/bus.h"

void InputTimeline::MoveTo(Source& source, double time_ms) {
  if (time_ms <= now_ms_ || std::isinf(time_ms)) return;
  source.Reach(time_ms);
  now_ms_ = time_ms;
}

void InputTimeline::HandOver(Source& source) {
  // Taken off the queue first: the input may re-enter the host through the device
  // notifications.
  times_.pop_front();
  source.HandOver();
}

bool InputTimeline::Bring(Source& source, double until_ms) {
  if (source.Bring(until_ms)) return true;
  // An infinite deadline is not recorded, since the maximum would then stay infinite for good.
  if (!std::isinf(until_ms)) quietUntil_ms_ = std::max(quietUntil_ms_, until_ms);
  return false;
}

void InputTimeline::WaitForInput(Source& source, double deadline_ms) {
  lastIdle_ms_ = now_ms_;
  if (times_.empty() && !Bring(source, deadline_ms)) {
    source.NothingCame(deadline_ms);
    MoveTo(source, deadline_ms);
    return;
  }
  const double next_ms = times_.front();
  if (next_ms > deadline_ms) {
    MoveTo(source, deadline_ms);
    return;
  }
  MoveTo(source, next_ms);
  HandOver(source);
}

void InputTimeline::WaitUntil(Source& source, double time_ms) {
  if (time_ms <= now_ms_) return;
  const double start_ms = now_ms_;
  for (;;) {
    if (times_.empty() && !Bring(source, time_ms)) break;
    double at_ms = times_.front();
    // Input already due at the start is held until 1000 ms after the last idle: idle at 200, wait
    // from 500 to 1500, handed over at 1200.
    if (at_ms <= start_ms) at_ms = std::max(start_ms, lastIdle_ms_ + kLongestHandling_ms);
    if (at_ms > time_ms) break;
    MoveTo(source, at_ms);
    HandOver(source);
    if (ProgramEndRequested()) return;  // the program ends at its next poll point
  }
  MoveTo(source, time_ms);
}
