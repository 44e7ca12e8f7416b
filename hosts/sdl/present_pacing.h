// When the window's next picture may go out: at most one a display refresh, on average.
//
// A picture waits for its refresh, and a program that has gone idle is woken at that refresh
// only to present. Where nothing is expected to change before the refresh (the program sleeps
// past it, and the player's input, which comes in a rhythm while the pointer moves or a key
// repeats, is not due before it either), the picture at the refresh would be the one there is
// now: it goes out now, in that refresh's place, and the wake-up is saved. The next picture then
// waits for the refresh after it, so that the pictures stay one a refresh; unless input comes
// before the refresh after all, which then waits no longer than a refresh from the last picture.
#pragma once

#include <array>
#include <cstddef>
#include <limits>

class PresentPacing {
 public:
  static constexpr double kNever = std::numeric_limits<double>::infinity();

  void SetRefresh(double frame_ms) { frame_ms_ = frame_ms; }
  // Input came (a key, a button, the pointer moved).
  void InputArrived(double now_ms);
  // The refresh the next picture waits for when it does not go ahead of it.
  double DueMs() const { return due_ms_; }
  // The program has gone idle until wake_ms (kNever: until input). True when the picture may go
  // out now, ahead of its refresh.
  bool MayGoAhead(double now_ms, double wake_ms) const;
  void Presented(double now_ms);

 private:
  // The earliest the next input is expected; kNever when none is.
  double NextInputMs(double now_ms) const;

  double frame_ms_ = 1000.0 / 60;
  double due_ms_ = -kNever;
  double lastPresent_ms_ = -kNever;
  double wentAheadOf_ms_ = -kNever;  // the refresh the last picture went out ahead of
  double lastInput_ms_ = -kNever;
  std::array<double, 4> gaps_ms_{};  // between the last inputs, the first gaps_ ones
  std::size_t gaps_ = 0, nextGap_ = 0;
};
