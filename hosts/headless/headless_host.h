// The headless host: the virtual PC on a virtual clock with scripted input.
// The clock moves only when the program waits (WaitMilliseconds) or idles (polls with
// nothing new); an idle jumps it to the next scripted event or deadline, so runs are fast
// and give the same result every time.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/pc/host.h"
#include "platform/pc/input_timeline.h"

// One tone the speaker played: its start, frequency and duration in virtual milliseconds.
struct ToneRecord {
  double start_ms;
  uint32_t frequency_hz;
  double duration_ms;
};

// A screenshot as a player sees it: 640 x 480 pixels of 0xRRGGBB, palette applied and the
// pointer drawn when it is shown.
struct Screenshot {
  std::vector<uint32_t> rgb;
  uint32_t At(int x, int y) const { return rgb[y * 640 + x]; }
};

// Thrown out of the program when it waits for input after the script has ended (the tool
// reports it and exits 3).
struct ScriptExhausted {};

class HeadlessHost : public Host, private InputTimeline::Source {
 public:
  // Scripted events, in order. Each happens `delay_ms` after the one before it (the first
  // after the start), handed over by the timeline's rules (platform/pc/input_timeline.h).
  void Schedule(double delay_ms, std::function<void()> event);
  // The script goes on for delay_ms after its last event (a trailing wait): the program may
  // idle until then before the script counts as ended.
  void ExtendScript(double delay_ms);
  // Called whenever the scheduled events (or the queued input lines) run out, to schedule more:
  // a script read as it is needed. It returns false once it has nothing more to give.
  void SetEventSource(std::function<bool()> source) { source_ = std::move(source); }
  // A line for the text screen's line input (the script's "type" lines), consumed in order.
  void QueueInputLine(const std::string& utf8);
  // Takes a screenshot now (what "shot" does).
  Screenshot TakeScreenshot() const;

  bool ScriptDone();                                    // every scheduled event has been applied
  double ScriptEndMs() const { return scriptEnd_ms_; }  // the time of the script's last line
  // The tones that have ended, kept unless a sink takes them (see SetToneSink).
  const std::vector<ToneRecord>& Tones() const { return tones_; }
  // Hands each tone to `sink` as it ends instead of keeping it: a long run keeps none.
  void SetToneSink(std::function<void(const ToneRecord&)> sink) { toneSink_ = std::move(sink); }
  // What a script's `texts` line calls: the tool prints the standing texts, tests keep them.
  void SetTextsSink(std::function<void()> sink) { textsSink_ = std::move(sink); }
  void ReportTexts() {
    if (textsSink_) textsSink_();
  }
  const std::string& ConsoleText() const { return console_; }  // UTF-8 text-screen output
  const std::string& ErrorText() const { return errors_; }
  bool WindowOpen() const { return graphicsMode_; }
  void SetDisplayAvailable(bool available) { displayAvailable_ = available; }
  // Echo the text screen to the process's stdout/stderr as well (the tool does).
  void SetEcho(bool echo) { echo_ = echo; }

  // Host
  double NowMs() override;
  void PumpEvents() override;
  void WaitForInput(double deadline_ms) override;
  void WaitUntil(double time_ms) override;
  bool DisplayAvailable() override;
  void VideoModeChanged(uint8_t mode) override;
  void ScreenChanged() override;
  void ToneChanged(uint32_t frequency_hz) override;
  void ConsoleOutput(std::string_view utf8) override;
  bool ConsoleReadLine(std::string& utf8) override;
  void ErrorOutput(std::string_view utf8) override;

 private:
  // InputTimeline::Source: the script's next lines, when the scheduled events run out.
  bool Bring(double until_ms) override;
  void NothingCame(double deadline_ms) override;
  void HandOver() override;
  void AskSource();

  InputTimeline timeline_;
  std::deque<std::function<void()>> events_;  // the scheduled events, in order
  double scriptEnd_ms_ = 0;
  std::deque<std::string> inputLines_;
  std::function<bool()> source_;
  std::vector<ToneRecord> tones_;
  std::function<void(const ToneRecord&)> toneSink_;
  std::function<void()> textsSink_;
  uint32_t tone_hz_ = 0;
  double toneStart_ms_ = 0;
  std::string console_, errors_;
  bool graphicsMode_ = false;
  bool displayAvailable_ = true;
  bool echo_ = false;
};
