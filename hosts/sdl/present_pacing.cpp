#include "hosts/sdl/present_pacing.h"

#include <algorithm>

namespace {

// Events read less than this apart came together (one read of the connection): their gap says
// nothing about the input's rhythm.
constexpr double kSameArrival_ms = 1;

}  // namespace

void PresentPacing::InputArrived(double now_ms) {
  if (now_ms < wentAheadOf_ms_) due_ms_ = std::min(due_ms_, lastPresent_ms_ + frame_ms_);
  if (now_ms - lastInput_ms_ >= kSameArrival_ms) {
    gaps_ms_[nextGap_] = now_ms - lastInput_ms_;  // the first is endless: it came alone
    nextGap_ = (nextGap_ + 1) % gaps_ms_.size();
    gaps_ = std::min(gaps_ + 1, gaps_ms_.size());
  }
  lastInput_ms_ = now_ms;
}

// The earliest the next input can come: after the shortest of the last gaps (the scheduler's
// delays make a steady pointer's gaps a little uneven). Once the longest has passed with
// nothing, the input has stopped (the pointer came to rest).
double PresentPacing::NextInputMs(double now_ms) const {
  if (gaps_ == 0) return kNever;
  const auto [shortest, longest] = std::minmax_element(gaps_ms_.begin(), gaps_ms_.begin() + gaps_);
  if (lastInput_ms_ + *longest < now_ms) return kNever;
  return lastInput_ms_ + *shortest;
}

bool PresentPacing::MayGoAhead(double now_ms, double wake_ms) const {
  return now_ms < due_ms_ && wake_ms >= due_ms_ && NextInputMs(now_ms) >= due_ms_;
}

// A picture that went ahead took its refresh; one that came late starts the count again.
void PresentPacing::Presented(double now_ms) {
  const bool ahead = now_ms < due_ms_;
  wentAheadOf_ms_ = ahead ? due_ms_ : -kNever;
  due_ms_ = ahead ? due_ms_ + frame_ms_ : now_ms + frame_ms_;
  lastPresent_ms_ = now_ms;
}
