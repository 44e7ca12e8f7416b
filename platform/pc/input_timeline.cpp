#include "platform/pc/input_timeline.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/pc/bus.h"

void InputTimeline::Add(double time_ms, std::function<void()> input) {
  inputs_.push_back(Input{time_ms, std::move(input)});
}

void InputTimeline::MoveTo(Source& source, double time_ms) {
  if (time_ms <= now_ms_ || std::isinf(time_ms)) return;
  source.Reach(time_ms);
  now_ms_ = time_ms;
}

void InputTimeline::HandOver() {
  // Taken off the queue first: the input may re-enter the host through the device
  // notifications.
  Input input = std::move(inputs_.front());
  inputs_.pop_front();
  input.action();
}

void InputTimeline::WaitForInput(Source& source, double deadline_ms) {
  lastIdle_ms_ = now_ms_;
  if (inputs_.empty() && !source.Bring(deadline_ms)) {
    source.NothingCame(deadline_ms);
    MoveTo(source, deadline_ms);
    return;
  }
  const double next_ms = inputs_.front().time_ms;
  if (next_ms > deadline_ms) {
    MoveTo(source, deadline_ms);
    return;
  }
  MoveTo(source, next_ms);
  HandOver();
}

void InputTimeline::WaitUntil(Source& source, double time_ms) {
  if (time_ms <= now_ms_) return;
  const double start_ms = now_ms_;
  for (;;) {
    if (inputs_.empty() && !source.Bring(time_ms)) break;
    double at_ms = inputs_.front().time_ms;
    if (at_ms <= start_ms) at_ms = std::max(start_ms, lastIdle_ms_ + kLongestHandling_ms);
    if (at_ms > time_ms) break;
    MoveTo(source, at_ms);
    HandOver();
    if (ProgramEndRequested()) return;  // the program ends at its next poll point
  }
  MoveTo(source, time_ms);
}
