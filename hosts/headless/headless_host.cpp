// The headless host: a virtual clock that moves only when the program waits or idles, scripted
// input applied at its times, and the screen, tones and text screen kept for inspection.
#include "hosts/headless/headless_host.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "platform/pc/bus.h"
#include "platform/pc/frame.h"
#include "platform/pc/vga.h"

void HeadlessHost::Schedule(double delay_ms, std::function<void()> event) {
  scriptEnd_ms_ += delay_ms;
  events_.push_back(Event{scriptEnd_ms_, std::move(event)});
}

void HeadlessHost::ExtendScript(double delay_ms) { scriptEnd_ms_ += delay_ms; }

void HeadlessHost::QueueInputLine(const std::string& utf8) { inputLines_.push_back(utf8); }

bool HeadlessHost::ScriptDone() { return !HasEvent(); }

void HeadlessHost::AskSource() {
  // Dropped before it is called again once it says it is done.
  if (source_ && !source_()) source_ = nullptr;
}

bool HeadlessHost::HasEvent() {
  while (events_.empty() && source_) AskSource();
  return !events_.empty();
}

void HeadlessHost::ApplyNextEvent() {
  // Taken off the queue first: the event may schedule nothing, but it may well re-enter the
  // host through the device notifications.
  Event event = std::move(events_.front());
  events_.pop_front();
  event.action();
}

double HeadlessHost::NowMs() { return now_ms_; }

// Input reaches the program only when it idles or waits, so that each scripted event is
// handled to its end before the next one (a screenshot in particular) is applied.
void HeadlessHost::PumpEvents() {}

void HeadlessHost::WaitForInput(double deadline_ms) {
  lastIdle_ms_ = now_ms_;
  if (!HasEvent()) {
    if (std::isinf(deadline_ms) || now_ms_ >= scriptEnd_ms_) {
      if (now_ms_ < scriptEnd_ms_) now_ms_ = scriptEnd_ms_;
      throw ScriptExhausted{};
    }
    if (deadline_ms > now_ms_) now_ms_ = deadline_ms;
    return;
  }
  if (events_.front().time_ms <= now_ms_) {
    ApplyNextEvent();
    return;
  }
  const double next_ms = events_.front().time_ms;
  if (deadline_ms < next_ms) {
    if (deadline_ms > now_ms_) now_ms_ = deadline_ms;
    return;
  }
  now_ms_ = next_ms;
  ApplyNextEvent();
}

void HeadlessHost::WaitUntil(double time_ms) {
  if (time_ms <= now_ms_) return;
  // An event already due when the wait starts holds back the ones behind it until an idle, so
  // that a screenshot never catches the handling of the input before it half done. A program
  // that only waits and never idles (the about box types its lines so) still gets it once it
  // has been busy for kLongestHandling_ms since its last idle.
  const double start_ms = now_ms_;
  while (HasEvent() && events_.front().time_ms <= time_ms) {
    double at_ms = events_.front().time_ms;
    if (at_ms <= start_ms) {
      at_ms = std::max(start_ms, lastIdle_ms_ + kLongestHandling_ms);
      if (at_ms > time_ms) break;
    }
    now_ms_ = at_ms;
    ApplyNextEvent();
    if (ProgramEndRequested()) return;  // the program ends at its next poll point
  }
  if (time_ms > now_ms_) now_ms_ = time_ms;
}

bool HeadlessHost::DisplayAvailable() { return displayAvailable_; }

void HeadlessHost::VideoModeChanged(uint8_t mode) { graphicsMode_ = mode == 0x12; }

// Nothing is presented: screenshots are taken on request.
void HeadlessHost::ScreenChanged() {}

void HeadlessHost::ToneChanged(uint32_t frequency_hz) {
  if (frequency_hz == tone_hz_) return;
  if (tone_hz_ != 0) {
    const ToneRecord ended{toneStart_ms_, tone_hz_, now_ms_ - toneStart_ms_};
    if (toneSink_) toneSink_(ended);
    else tones_.push_back(ended);
  }
  tone_hz_ = frequency_hz;
  toneStart_ms_ = now_ms_;
}

void HeadlessHost::ConsoleOutput(std::string_view utf8) {
  console_.append(utf8);
  if (echo_) {
    std::fwrite(utf8.data(), 1, utf8.size(), stdout);
    std::fflush(stdout);
  }
}

// A terminal echoes what is typed: the line and its line end appear on the text screen.
bool HeadlessHost::ConsoleReadLine(std::string& utf8) {
  while (inputLines_.empty() && source_) AskSource();
  if (inputLines_.empty()) return false;
  utf8 = std::move(inputLines_.front());
  inputLines_.pop_front();
  ConsoleOutput(utf8 + "\n");
  return true;
}

void HeadlessHost::ErrorOutput(std::string_view utf8) {
  errors_.append(utf8);
  if (echo_) {
    std::fwrite(utf8.data(), 1, utf8.size(), stderr);
    std::fflush(stderr);
  }
}

// With the window closed (text mode) there is nothing to see: the shot is black.
Screenshot HeadlessHost::TakeScreenshot() const {
  Screenshot shot;
  shot.rgb.assign(kScreenWidth * kScreenHeight, 0);
  if (!graphicsMode_) return shot;
  ComposeFrameArea(FrameRect{0, 0, kScreenWidth, kScreenHeight}, 1, FrameColours(PixelLayout{}),
                   shot.rgb.data(), kScreenWidth);
  return shot;
}
