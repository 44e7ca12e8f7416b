// The window host's inputs, and its waits while it records the session: each input goes to
// the recording, which hands it to the program by the timeline's rules (the headless tool's,
// so that the tool replays the session exactly), and real time is brought up to the program's
// clock in the program's waits.
#include <algorithm>
#include <cmath>

#include "hosts/sdl/sdl_host.h"
#include "hosts/sdl/termination_signals.h"
#include "platform/pc/bus.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/mouse_driver.h"

void SdlHost::StartRecording(std::function<void(std::string_view)> write) {
  recordingWrite_ = std::move(write);
  recording_ = std::make_unique<SessionRecording>(
      [](void* host, std::string_view text) { static_cast<SdlHost*>(host)->recordingWrite_(text); },
      this, numLockAtStart_);
}

void SdlHost::GiveKeyDown(const HostKey& key) {
  if (recording_) recording_->KeyDown(RealMs(), key);
  else KeyWentDown(key);
}

void SdlHost::GiveKeyUp(uint8_t scanCode) {
  if (recording_) recording_->KeyUp(RealMs(), scanCode);
  else KeyWentUp(scanCode);
}

// A break or a close queued for the recording ends a line input at once: the end of input acts
// as the break, in the replay too (it has no line for that input).
void SdlHost::GiveBreak() {
  lineInputBroken_ = true;
  if (recording_) recording_->Break(RealMs());
  else BreakPressed();
}

void SdlHost::GivePointer(int x, int y) {
  if (recording_) recording_->PointerMoved(RealMs(), x, y);
  else MousePointerMoved(x, y);
}

// The driver answers for two buttons; a recording has no word for the middle one.
void SdlHost::GiveButton(int button, bool down) {
  if (!recording_) MouseButtonChanged(button, down);
  else if (button < 2) recording_->ButtonChanged(RealMs(), button, down);
}

void SdlHost::GiveClose() {
  lineInputBroken_ = true;
  if (recording_) recording_->Close(RealMs());
  else CloseRequested();
}

// Nothing is queued: waits (in real time) for input until the program's clock may stand at
// until_ms, handing the window's events to the recording as they come.
bool SdlHost::Bring(double until_ms) {
  TakeEvents();
  if (speakerPending_ && !ScreenDirty()) {
    OpenSpeaker();
    TakeEvents();
  }
  for (;;) {
    NoteTerminationSignal();
    if (!recording_->Timeline().Empty()) return true;
    const double now_ms = RealMs();
    if (now_ms >= until_ms || ProgramEndRequested()) return false;
    PresentAheadIfIdleUntil(until_ms);
    double wake_ms = until_ms;
    if (ScreenDirty()) wake_ms = std::min(wake_ms, NextPresentMs());
    const int timeout_ms =
        std::isinf(wake_ms) ? -1 : std::max(1, static_cast<int>(std::ceil(wake_ms - now_ms)));
    AwaitEvents(timeout_ms);
    PresentIfDue();
  }
}

// The program's clock moves on to time_ms: real time gets there first (the input that comes
// meanwhile is queued behind what is there).
void SdlHost::Reach(double time_ms) {
  for (;;) {
    TakeEvents();
    NoteTerminationSignal();
    const double now_ms = RealMs();
    if (now_ms >= time_ms || ProgramEndRequested()) return;
    PresentAheadIfIdleUntil(time_ms);
    double wake_ms = time_ms;
    if (ScreenDirty()) wake_ms = std::min(wake_ms, NextPresentMs());
    AwaitEvents(std::max(1, static_cast<int>(std::ceil(wake_ms - now_ms))));
    PresentIfDue();
  }
}
