// A host for the virtual PC's unit tests: a clock that moves only when the program waits,
// input scheduled at clock times, and everything the machine tells the host recorded.
#pragma once

#include <cmath>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/pc/host.h"
#include "platform/pc/machine.h"

// Thrown when the program waits for input that will never come.
struct NoMoreInput {};

class FakeHost : public Host {
 public:
  double now_ms = 0;
  std::vector<double> inputWaits;  // the deadline of every WaitForInput
  int pumps = 0;
  int screenChanges = 0;
  std::vector<uint8_t> modes;
  std::vector<uint32_t> tones;
  std::string console, errors;
  std::deque<std::string> lines;  // console input; empty: end of input

  // Input (or anything else) happening when the clock reaches time_ms.
  void At(double time_ms, std::function<void()> event) {
    events_.emplace(time_ms, std::move(event));
  }

  double NowMs() override { return now_ms; }
  void PumpEvents() override {
    ++pumps;
    ApplyUntil(now_ms);
  }
  // Jumps to the next event when it comes before the deadline, else to the deadline.
  void WaitForInput(double deadline_ms) override {
    inputWaits.push_back(deadline_ms);
    if (!events_.empty() && events_.begin()->first <= deadline_ms) {
      now_ms = std::max(now_ms, events_.begin()->first);
      ApplyUntil(now_ms);
    } else if (std::isfinite(deadline_ms)) {
      now_ms = std::max(now_ms, deadline_ms);
    } else {
      throw NoMoreInput{};
    }
  }
  void WaitUntil(double time_ms) override {
    ApplyUntil(time_ms);
    now_ms = std::max(now_ms, time_ms);
  }
  bool DisplayAvailable() override { return true; }
  void VideoModeChanged(uint8_t mode) override { modes.push_back(mode); }
  void ScreenChanged() override { ++screenChanges; }
  void ToneChanged(uint32_t frequency_hz) override { tones.push_back(frequency_hz); }
  void ConsoleOutput(std::string_view utf8) override { console += utf8; }
  bool ConsoleReadLine(std::string& utf8) override {
    if (lines.empty()) return false;
    utf8 = lines.front();
    lines.pop_front();
    return true;
  }
  void ErrorOutput(std::string_view utf8) override { errors += utf8; }

 private:
  void ApplyUntil(double time_ms) {
    while (!events_.empty() && events_.begin()->first <= time_ms) {
      auto event = events_.begin();
      now_ms = std::max(now_ms, event->first);
      auto action = std::move(event->second);
      events_.erase(event);
      action();
    }
  }
  std::multimap<double, std::function<void()>> events_;
};

// RunProgram for a lambda body.
inline std::function<void()>& ProgramBody() {
  static std::function<void()> body;
  return body;
}
inline int RunBody(std::function<void()> body) {
  ProgramBody() = std::move(body);
  return RunProgram([] { ProgramBody()(); });
}
