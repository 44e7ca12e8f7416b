// The headless host: a virtual clock that moves only when the program waits or idles, scripted
// input applied at its times, and the screen, tones and text screen kept for inspection.
#include "hosts/headless/headless_host.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "platform/pc/frame.h"
#include "platform/pc/vga.h"

void HeadlessHost::Schedule(double delay_ms, std::function<void()> event) {
  scriptEnd_ms_ += delay_ms;
  events_.push_back(std::move(event));
  timeline_.Add(scriptEnd_ms_);
}

void HeadlessHost::ExtendScript(double delay_ms) { scriptEnd_ms_ += delay_ms; }

void HeadlessHost::QueueInputLine(const std::string& utf8) { inputLines_.push_back(utf8); }

bool HeadlessHost::ScriptDone() { return !Bring(0); }

void HeadlessHost::AskSource() {
  // Dropped before it is called again once it says it is done.
  if (source_ && !source_()) source_ = nullptr;
}

bool HeadlessHost::Bring(double) {
  while (timeline_.Empty() && source_) AskSource();
  return !timeline_.Empty();
}

// The script has no more events: the program may idle until its trailing waits are over, and
// an idle after them, or one that waits for input alone, has nothing to wait for.
void HeadlessHost::NothingCame(double deadline_ms) {
  if (std::isinf(deadline_ms) || timeline_.NowMs() >= scriptEnd_ms_) {
    timeline_.MoveTo(*this, scriptEnd_ms_);
    throw ScriptExhausted{};
  }
}

void HeadlessHost::HandOver() {
  const std::function<void()> event = std::move(events_.front());
  events_.pop_front();
  event();
}

double HeadlessHost::NowMs() { return timeline_.NowMs(); }

// Input reaches the program only when it idles or waits, so that each scripted event is
// handled to its end before the next one (a screenshot in particular) is applied.
void HeadlessHost::PumpEvents() {}

void HeadlessHost::WaitForInput(double deadline_ms) { timeline_.WaitForInput(*this, deadline_ms); }

void HeadlessHost::WaitUntil(double time_ms) { timeline_.WaitUntil(*this, time_ms); }

bool HeadlessHost::DisplayAvailable() { return displayAvailable_; }

void HeadlessHost::VideoModeChanged(uint8_t mode) { graphicsMode_ = mode == 0x12; }

// Nothing is presented: screenshots are taken on request.
void HeadlessHost::ScreenChanged() {}

void HeadlessHost::ToneChanged(uint32_t frequency_hz) {
  if (frequency_hz == tone_hz_) return;
  if (tone_hz_ != 0) {
    const ToneRecord ended{toneStart_ms_, tone_hz_, NowMs() - toneStart_ms_};
    if (toneSink_) toneSink_(ended);
    else tones_.push_back(ended);
  }
  tone_hz_ = frequency_hz;
  toneStart_ms_ = NowMs();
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
