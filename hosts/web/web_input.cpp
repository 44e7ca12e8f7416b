// The page's input queue: events in their order, each after its gap.
#include "hosts/web/web_input.h"

#include <algorithm>
#include <limits>

namespace {
constexpr double kNever = std::numeric_limits<double>::infinity();
}  // namespace

void PageInput::Push(const PageEvent& event, double now_ms, double gap_ms) {
  waiting_.push_back(Waiting{event, now_ms, gap_ms});
}

// An event arriving at 1000 with a gap of 70, after one taken at 1005, falls due at 1075. Before
// the first take only the arrival time counts.
double PageInput::NextDue_ms() const {
  if (waiting_.empty()) return kNever;
  const Waiting& first = waiting_.front();
  return std::max(first.arrived_ms, lastTaken_ms_ + first.gap_ms);
}

bool PageInput::Take(double now_ms, double due_ms, PageEvent& event) {
  if (NextDue_ms() > std::min(now_ms, due_ms)) return false;
  event = waiting_.front().event;
  waiting_.pop_front();
  // The next gap runs from the actual handover, so a late take pushes later events back too.
  lastTaken_ms_ = now_ms;
  return true;
}

void PageInput::WaiveGap() {
  if (!waiting_.empty()) waiting_.front().gap_ms = 0;
}

void PageInput::Clear() {
  waiting_.clear();
  lastTaken_ms_ = -kNever;
}
