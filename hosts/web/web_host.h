// The browser host: the screen on the page's canvas, keyboard, mouse and touch from the page,
// the speaker's samples for the page's audio worklet, the text screen in the page's panel, and
// waits that give the browser its turn (the program is suspended meanwhile). It sleeps until
// input comes or the program's next deadline, as the window host does.
#pragma once

#include <cstdint>
#include <string>

#include "hosts/web/web_cursor.h"
#include "hosts/web/web_input.h"
#include "hosts/web/web_pointer.h"
#include "hosts/web/web_speaker.h"
#include "platform/pc/host.h"

class WebHost : public Host {
 public:
  // Starts listening to the page's keyboard and pointer.
  void Start();
  // The program has ended: the last frame and the exit code are shown, the page stops
  // listening and the speaker falls silent.
  void Finish(int exitCode);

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

  // What the page's event handlers hand in; it reaches the devices when the program next polls
  // or waits, so that it never sees its state change in the middle of a step.
  void Queue(const PageEvent& event);
  void QueuePointer(const DomPointer& pointer);
  // The player's pointer left the canvas; the page's scale changed.
  void PointerLeft();
  void ScaleChanged();
  // Hands the page the speaker's samples that are final at now_ms; true while a burst sounds.
  bool TakeSamples(double now_ms);
  WebSpeaker& Speaker() { return speaker_; }

 private:
  // Hands over the events that fell due by due_ms; true when there were any.
  bool DeliverEvents(double due_ms);
  // Presents a changed screen when a frame is due; the time the next one is due (infinity when
  // the screen shows what the program drew).
  double PresentIfDue();
  // Gives the browser its turn until wake_ms or until input comes, whichever is first.
  void Rest(double wake_ms);
  bool FrameWaiting();
  void Present();
  // Hands the page the standing texts when they changed since it last had them.
  void ShowTextsIfChanged();

  double origin_ms_ = -1;
  double lastYield_ms_ = 0;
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
};
