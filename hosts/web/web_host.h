// The browser host: the screen on the page's canvas, keyboard, mouse and touch from the page,
// the speaker's samples for the page's audio worklet, the text screen in the page's panel, and
// waits that give the browser its turn (the program is suspended meanwhile). It sleeps until
// input comes or the program's next deadline, as the window host does.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "hosts/web/web_cursor.h"
#include "hosts/web/web_input.h"
#include "hosts/web/web_pointer.h"
#include "hosts/web/web_speaker.h"
#include "platform/pc/host.h"
#include "platform/pc/input_timeline.h"
#include "platform/pc/session_recording.h"

// Every session is recorded, so that the page can save it at any moment as a script of the
// headless tool, which replays it exactly: the program's clock is the recording's timeline
// (platform/pc/session_recording.h), which real time catches up with in the program's waits.
class WebHost : public Host {
 public:
  // Starts listening to the page's keyboard and pointer, and the session's recording;
  // `numLockOn` the machine's Num Lock at power-on.
  void Start(bool numLockOn);
  // The program has ended: the last frame and the exit code are shown, the page stops
  // listening and the speaker falls silent.
  void Finish(int exitCode);
  // The program is never resumed: it stands where it ended until the page drops it.
  [[noreturn]] void Halt();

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

  // What the page's event handlers hand in; it reaches the devices through the recording in
  // the program's next wait, so that it never sees its state change in the middle of a step.
  void Queue(const PageEvent& event);
  void QueuePointer(const DomPointer& pointer, double eventTime_ms);
  // The player's pointer left the canvas; the page's scale changed.
  void PointerLeft();
  void ScaleChanged();
  // Hands the page the speaker's samples that are final at now_ms; true while a burst sounds.
  bool TakeSamples(double now_ms);
  WebSpeaker& Speaker() { return speaker_; }
  // The browser's clock, which the page's events, frames and sound run on (the program's,
  // NowMs, stands still between its waits).
  double RealMs() const;
  // The session's script so far to the page, which keeps it to save.
  void GiveSessionScript();

 private:
  // Hands the events that fell due by due_ms (at most now_ms) to the recording; true when
  // there were any.
  bool DeliverEvents(double now_ms, double due_ms);
  // The timeline's source (one base class only: a second costs the browser's program the
  // run-time type code of multiple inheritance): real time brought up to the program's clock.
  bool Bring(double until_ms);
  void Reach(double time_ms);
  void HandOver();
  struct TimelineSource : InputTimeline::Source {
    explicit TimelineSource(WebHost& host) : host(host) {}
    bool Bring(double until_ms) override { return host.Bring(until_ms); }
    void Reach(double time_ms) override { host.Reach(time_ms); }
    void HandOver() override { host.HandOver(); }
    WebHost& host;
  };
  TimelineSource timelineSource_{*this};
  // Presents a changed screen when a frame is due; the time the next one is due (infinity when
  // the screen shows what the program drew).
  double PresentIfDue();
  // Gives the browser its turn until wake_ms, or until input comes when `inputWakes`.
  void Rest(double wake_ms, bool inputWakes);
  bool BusyTooLong(double now_ms);
  bool FrameWaiting();
  void Present();
  // The tone that ends as this one starts goes to the page's list (the sound may be off).
  void LogTone(uint32_t frequency_hz);
  // Hands the page the standing texts when they changed since it last had them.
  void ShowTextsIfChanged();

  double origin_ms_ = -1;
  double lastYield_ms_ = 0;
  bool restUnclocked_ = false;  // the program rested since lastYield_ms_ was set
  double lastPresent_ms_ = -1e9;
  uint64_t textsShown_ = ~uint64_t{0};  // the version of the texts the page has
  // The last pointer input came from a finger, or none has come yet on a device without a
  // pointer that hovers: the drawn pointer stays off the canvas until a mouse moves.
  bool pointerByTouch_ = false;
  bool shownPointerByTouch_ = false;
  WebSpeaker speaker_;
  PageInput input_;
  PointerTranslator pointer_;
  PageCursor cursor_;
  std::unique_ptr<SessionRecording> recording_;
  uint32_t loggedTone_hz_ = 0;  // the tone sounding in the log, since loggedToneStart_ms_
  double loggedToneStart_ms_ = 0;
  std::deque<PageEvent> queuedMoves_;  // the pointer's moves in the recording's queue
  bool breakQueued_ = false;  // a break went to the recording during a line input, ending it
  bool inputWakes_ = true;    // the page's input ends the program's rest
  double lag_ms_ = 0;         // of the program's clock behind real time, kept in a busy wait
  bool busy_ = false;         // the program waits in a busy wait, not an idle
  int pollsUnclocked_ = 0;    // since the clock was last read for a busy program's yield
};
