// The browser host. The page (page.js) owns the DOM: the canvas's size, the audio context, the
// text panel and its line input, the pointer's events; this file decides what reaches the
// virtual PC and when, and when the program sleeps.
#include "hosts/web/web_host.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "hosts/web/web_frame.h"
#include "hosts/web/web_keys.h"
#include "hosts/web/web_speaker.h"
#include "hosts/web/web_texts.h"
#include "platform/pc/mouse_driver.h"
#include "platform/pc/screen_texts.h"
#include "platform/pc/vga.h"

// The page's side of the host (page.js defines QuadrivoPage before the program loads).
// clang-format off
// Only the rectangle at (x, y) of the frame is drawn again.
EM_JS(void, PagePresent, (const uint8_t* rgba, int width, int height, int x, int y, int w, int h), {
  QuadrivoPage.present(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height,
                       x, y, w, h);
});
// The page's sound runs (after the first gesture); a burst of the speaker begins, and its
// samples, the last of the burst when `last`.
EM_JS(int, PageSoundOn, (), { return QuadrivoPage.soundOn() ? 1 : 0; });
EM_JS(void, PageSoundBegins, (), { QuadrivoPage.soundBegins(); });
EM_JS(void, PagePlaySamples, (const int16_t* samples, int count, int last), {
  QuadrivoPage.playSamples(HEAP16.subarray(samples >> 1, (samples >> 1) + count), last !== 0);
});
EM_JS(void, PageShowTexts, (const char* encoded), { QuadrivoPage.showTexts(UTF8ToString(encoded)); });
EM_JS(void, PageWriteText, (const char* utf8, int isError), {
  QuadrivoPage.writeText(UTF8ToString(utf8), isError != 0);
});
EM_JS(void, PageBeginLineInput, (), { QuadrivoPage.beginLineInput(); });
EM_JS(void, PageEndLineInput, (), { QuadrivoPage.endLineInput(); });
// The next typed line in UTF-8 into buffer (its byte count), -1 while none has been typed,
// -2 when the input has ended.
EM_JS(int, PageTakeLine, (char* buffer, int size), {
  const line = QuadrivoPage.takeLine();
  if (line === null) return QuadrivoPage.inputEnded() ? -2 : -1;
  return stringToUTF8(line, buffer, size);
});
EM_JS(void, PageVideoModeChanged, (int mode), { QuadrivoPage.videoModeChanged(mode); });
// Whether the device has no pointer that hovers, only fingers (a phone, a tablet).
EM_JS(int, PageTouchOnly, (), { return QuadrivoPage.touchOnly() ? 1 : 0; });
EM_JS(void, PageProgramEnded, (int exitCode), { QuadrivoPage.programEnded(exitCode); });
// The program sleeps until timeout_ms has passed (never, when negative) or the page wakes it
// (input came, a line was typed); it halts for good once it has ended (the page drops it).
// Built for the engine's own suspension, these return the promise that the engine waits for
// (page.js makes them suspending imports, found by the call of QuadrivoPage.sleep or .halt in
// their bodies); else Asyncify waits for it.
#if QUADRIVO_WEB_JSPI
EM_JS(void, PageSleep, (double timeout_ms), { return QuadrivoPage.sleep(timeout_ms); });
EM_JS(void, PageHalt, (), { return QuadrivoPage.halt(); });
#else
EM_ASYNC_JS(void, PageSleep, (double timeout_ms), { await QuadrivoPage.sleep(timeout_ms); });
EM_ASYNC_JS(void, PageHalt, (), { await QuadrivoPage.halt(); });
#endif
EM_JS(void, PageWakeProgram, (), { QuadrivoPage.wakeProgram(); });
// The session's script so far, for the page to save; each tone of the session as it ends.
EM_JS(void, PageSessionScript, (const char* utf8), {
  QuadrivoPage.sessionScript(UTF8ToString(utf8));
});
EM_JS(void, PageToneEnded, (double start_ms, int frequency_hz, double duration_ms), {
  QuadrivoPage.toneEnded(start_ms, frequency_hz, duration_ms);
});
// clang-format on

namespace {

constexpr double kNever = std::numeric_limits<double>::infinity();
// Enough after the last tone for the speaker to come to rest.
constexpr double kSpeakerRest_ms = 100;

// The shortest time between two frames.
constexpr double kFrame_ms = 16;
// Browsers hold back a timer set from a timer's own callback to at least this; shorter waits
// run out on the clock instead.
constexpr double kTimerFloor_ms = 4;
// A program that computes, or waits in steps shorter than a timer, still gives the browser its
// turn at least this often; a poll looks at the clock for that every so many polls.
constexpr double kBusyYield_ms = 50;
constexpr int kPollsBetweenClockReadings = 16;

// How far the program's clock may run ahead of real time (an input is stamped on the next
// whole millisecond: waiting for it would cost a timer's wake-up for every pointer move).
constexpr double kAheadAllowed_ms = 1;

// A typed line, with room for its UTF-8 (the console keeps the first 80 characters).
constexpr int kLineBufferBytes = 1024;

alignas(4) std::array<uint8_t, kFrameBytes> frame;

DomKey DomKeyOf(const EmscriptenKeyboardEvent* e) {
  return DomKey{e->code, e->key, e->ctrlKey != 0, e->altKey != 0, e->metaKey != 0};
}

EM_BOOL OnKeyDown(int, const EmscriptenKeyboardEvent* e, void* host) {
  const DomKey dom = DomKeyOf(e);
  PageEvent event{};
  if (IsBreakKey(dom)) {
    event.kind = PageEvent::Kind::Break;
    static_cast<WebHost*>(host)->Queue(event);
  } else if (TranslateDomKey(dom, event.key)) {
    event.kind = PageEvent::Kind::KeyDown;
    static_cast<WebHost*>(host)->Queue(event);
  }
  return KeepFromBrowser(dom);
}

EM_BOOL OnKeyUp(int, const EmscriptenKeyboardEvent* e, void* host) {
  const DomKey dom = DomKeyOf(e);
  PageEvent event{};
  event.kind = PageEvent::Kind::KeyUp;
  event.key.scanCode = DomCodeScanCode(dom.code);
  if (event.key.scanCode != 0) static_cast<WebHost*>(host)->Queue(event);
  return KeepFromBrowser(dom);
}

// The host that listens to the page now, for the page's pointer events.
WebHost* listeningHost = nullptr;

}  // namespace

// The page's pointer events (page.js): kind 0 down, 1 move, 2 up, 3 cancelled, 4 left the
// canvas; the position in CSS pixels from the canvas's top-left corner, the canvas's shown
// size, the DOM's mask of buttons held, whether a finger made it, and when (the event's time
// stamp, on the clock of emscripten_get_now: no clock reading an event).
extern "C" EMSCRIPTEN_KEEPALIVE void WebPagePointer(int kind, double x_css, double y_css,
                                                    double width_css, double height_css,
                                                    int buttons, int touch, double time_ms) {
  if (!listeningHost || kind < 0 || kind > 4) return;
  if (kind == 4) {
    listeningHost->PointerLeft();
    return;
  }
  DomPointer pointer;
  pointer.kind = static_cast<DomPointer::Kind>(kind);
  pointer.x = CanvasToScreen(x_css, width_css, kScreenWidth);
  pointer.y = CanvasToScreen(y_css, height_css, kScreenHeight);
  pointer.buttons = buttons;
  pointer.touch = touch != 0;
  pointer.onCanvas = x_css >= 0 && x_css < width_css && y_css >= 0 && y_css < height_css;
  listeningHost->QueuePointer(pointer, time_ms);
}

// The page's scale changed (page.js).
extern "C" EMSCRIPTEN_KEEPALIVE void WebPageScaleChanged() {
  if (listeningHost) listeningHost->ScaleChanged();
}

// The player saves the session (page.js): its script goes to the page now.
extern "C" EMSCRIPTEN_KEEPALIVE void WebSaveSession() {
  if (listeningHost) listeningHost->GiveSessionScript();
}

void WebHost::Start(bool numLockOn) {
  origin_ms_ = emscripten_get_now();
  recording_ = std::make_unique<SessionRecording>(numLockOn);
  lastYield_ms_ = 0;
  pointerByTouch_ = PageTouchOnly() != 0;
  listeningHost = this;
  // The whole page's keys, after the page has kept those of a focused control (page.js).
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_FALSE, OnKeyDown);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_FALSE, OnKeyUp);
}

void WebHost::Finish(int exitCode) {
  emscripten_html5_remove_all_event_listeners();
  listeningHost = nullptr;
  input_.Clear();
  cursor_.PlayerLeft();  // the last frame composes the pointer
  speaker_.ToneChanged(RealMs(), 0);
  // The last tone's end and its dying away go to the page now: nobody asks after the end.
  TakeSamples(RealMs() + kSpeakerRest_ms);
  LogTone(0);  // the last tone ends with the program, in the log too
  if (FrameWaiting()) Present();
  ShowTextsIfChanged();
  GiveSessionScript();  // the whole session, for the end screen's link
  PageProgramEnded(exitCode);
}

void WebHost::Halt() {
  PageHalt();
  std::abort();  // never resumed
}

void WebHost::GiveSessionScript() { PageSessionScript(recording_->Script().c_str()); }

double WebHost::RealMs() const { return emscripten_get_now() - origin_ms_; }

double WebHost::NowMs() { return recording_->Timeline().NowMs(); }

void WebHost::Queue(const PageEvent& event) {
  input_.Push(event, RealMs());
  if (inputWakes_) PageWakeProgram();
}

void WebHost::QueuePointer(const DomPointer& pointer, double eventTime_ms) {
  pointer_.Translate(pointer, eventTime_ms - origin_ms_, input_);
  if (inputWakes_) PageWakeProgram();
}

void WebHost::PointerLeft() {
  cursor_.PlayerLeft();
  PageWakeProgram();
}

void WebHost::ScaleChanged() {
  cursor_.ScaleChanged();
  PageWakeProgram();
}

// Each is stamped from when it fell due, on the program's side of the wait's lag (the
// timeline never hands it over earlier).
bool WebHost::DeliverEvents(double now_ms, double due_ms) {
  bool delivered = false;
  PageEvent event;
  for (double due = input_.NextDue_ms(); input_.Take(now_ms, due_ms, event);
       due = input_.NextDue_ms()) {
    delivered = true;
    const double at_ms = due - lag_ms_;
    switch (event.kind) {
      case PageEvent::Kind::KeyDown: recording_->KeyDown(at_ms, event.key); break;
      case PageEvent::Kind::KeyUp: recording_->KeyUp(at_ms, event.key.scanCode); break;
      case PageEvent::Kind::Break:
        recording_->Break(at_ms);
        breakQueued_ = true;
        break;
      case PageEvent::Kind::PointerMoved:
        // The page's pointer follows the move as the program is handed it (HandOver).
        queuedMoves_.push_back(event);
        recording_->PointerMoved(at_ms, event.x, event.y);
        break;
      case PageEvent::Kind::Button:
        pointerByTouch_ = pointerByTouch_ || event.touch;
        // The driver answers for two buttons; a recording has no word for the middle one.
        if (event.button < 2) recording_->ButtonChanged(at_ms, event.button, event.down);
        break;
    }
  }
  return delivered;
}

// The recording hands its first queued input to the program; a pointer's move goes to the
// page's cursor then, when the driver's pointer moves with it.
void WebHost::HandOver() {
  if (recording_->NextIsPointerMove() && !queuedMoves_.empty()) {
    const PageEvent event = queuedMoves_.front();
    queuedMoves_.pop_front();
    pointerByTouch_ = event.touch;
    if (event.touch) cursor_.PlayerLeft();
    else cursor_.PlayerMoved(event.x, event.y, event.onCanvas);
  }
  recording_->HandOver();
}

bool WebHost::FrameWaiting() {
  return cursor_.ChangeWaiting() || FrameDamaged() || pointerByTouch_ != shownPointerByTouch_;
}

// Only what changed goes to the canvas; the cursor changes with it.
void WebHost::Present() {
  const bool byCursor = cursor_.Place();
  for (const FrameRect& r : UpdateFrame(frame.data(), !pointerByTouch_ && !byCursor))
    PagePresent(frame.data(), kScreenWidth, kScreenHeight, r.left, r.top, r.width, r.height);
  shownPointerByTouch_ = pointerByTouch_;
  lastPresent_ms_ = RealMs();
}

double WebHost::PresentIfDue() {
  if (!FrameWaiting()) return kNever;
  const double due_ms = lastPresent_ms_ + kFrame_ms;
  if (RealMs() < due_ms) return due_ms;
  Present();
  return kNever;
}

void WebHost::ShowTextsIfChanged() {
  if (ScreenTextsVersion() == textsShown_) return;
  textsShown_ = ScreenTextsVersion();
  PageShowTexts(EncodeScreenTexts(StandingTexts()).c_str());
}

void WebHost::Rest(double wake_ms, bool inputWakes) {
  ShowTextsIfChanged();
  double until_ms = std::min(wake_ms, PresentIfDue());
  if (inputWakes) until_ms = std::min(until_ms, input_.NextDue_ms());
  inputWakes_ = inputWakes;
  PageSleep(std::isinf(until_ms) ? -1.0 : std::max(0.0, until_ms - RealMs()));
  inputWakes_ = true;
  restUnclocked_ = true;
}

// The program has kept the browser from its turn for kBusyYield_ms. The end of a rest is
// timed at the first look after it, not at every wake.
bool WebHost::BusyTooLong(double now_ms) {
  if (restUnclocked_) {
    restUnclocked_ = false;
    lastYield_ms_ = now_ms;
  }
  return now_ms - lastYield_ms_ >= kBusyYield_ms;
}

// The page's events reach the recording in the program's waits, which hand them over: a poll
// only gives the browser its turn when the program has computed a while, and reads the clock
// for that once in kPollsBetweenClockReadings (a pointer's move is followed by dozens of
// quiet polls before the program waits).
void WebHost::PumpEvents() {
  if (++pollsUnclocked_ < kPollsBetweenClockReadings) return;
  pollsUnclocked_ = 0;
  const double now_ms = RealMs();
  if (BusyTooLong(now_ms)) Rest(now_ms, false);
}

// An idle lets the program's clock catch up with real time: the tick due next comes on time,
// as on the machine.
void WebHost::WaitForInput(double deadline_ms) {
  lag_ms_ = 0;
  busy_ = false;
  recording_->Timeline().WaitForInput(timelineSource_, deadline_ms);
}

// A busy wait lasts in real time what the program asked, from where real time stood when it
// asked: the clock stays as far behind real time as the program's work since its last wait
// left it, so that a tone, which the speaker times by real time, sounds as long as the program
// waits for it (as it does without a recording). Input is stamped on the program's side of
// that lag, so that it reaches the program no later for it.
void WebHost::WaitUntil(double time_ms) {
  lag_ms_ = std::max(0.0, RealMs() - NowMs());
  busy_ = true;
  recording_->Timeline().WaitUntil(timelineSource_, time_ms);
}

// Nothing is queued: the browser has its turn until input comes or the clock may stand at
// until_ms. Input that fell due after that waits for the next call: the tick due then comes
// first, as it would on the machine. With no deadline nothing but input can change what the
// program sees, and it has seen what came before: a tap goes on at once. The end of a busy
// wait shorter than a timer is left to Reach.
bool WebHost::Bring(double until_ms) {
  if (std::isinf(until_ms)) input_.WaiveGap();
  const double untilReal_ms = until_ms + lag_ms_;
  for (;;) {
    const double now_ms = RealMs();
    DeliverEvents(now_ms, untilReal_ms);
    if (!recording_->Timeline().Empty()) return true;
    if (now_ms >= untilReal_ms || (busy_ && untilReal_ms - now_ms < kTimerFloor_ms)) return false;
    Rest(untilReal_ms, true);
  }
}

// The program's clock moves on to time_ms: real time gets there first. The input that arrives
// meanwhile waits for the next Bring, which stamps it after time_ms: stamped now, before the
// clock has moved, the replay would hand it over before time_ms, which this wait has passed
// without it. A wait shorter than a timer runs out on the clock, giving the browser its turn
// now and then.
void WebHost::Reach(double time_ms) {
  const double untilReal_ms = time_ms + lag_ms_;
  for (;;) {
    const double now_ms = RealMs();
    if (now_ms + kAheadAllowed_ms >= untilReal_ms) return;
    if (untilReal_ms - now_ms >= kTimerFloor_ms) Rest(untilReal_ms, false);
    else if (BusyTooLong(now_ms)) Rest(now_ms, false);
  }
}

bool WebHost::DisplayAvailable() { return true; }

// The mode shows in the next frame (black in the text mode); the page shows its text panel
// over the canvas while the text mode is on.
void WebHost::VideoModeChanged(uint8_t mode) { PageVideoModeChanged(mode); }

// Frames are presented before the browser gets its turn, from the generations of the screen
// and the pointer; nothing to do at the moment of the change.
void WebHost::ScreenChanged() {}

// Without the page's sound (no gesture yet, no audio) the speaker is silent, as before. The
// speaker runs on real time, as the page's audio does.
void WebHost::ToneChanged(uint32_t frequency_hz) {
  LogTone(frequency_hz);
  if (!speaker_.Sounding() && PageSoundOn() == 0) return;
  if (speaker_.ToneChanged(RealMs(), frequency_hz)) PageSoundBegins();
}

// The page keeps the tones (the test compares them with the replay's tone log).
void WebHost::LogTone(uint32_t frequency_hz) {
  if (frequency_hz == loggedTone_hz_) return;
  if (loggedTone_hz_ != 0)
    PageToneEnded(loggedToneStart_ms_, static_cast<int>(loggedTone_hz_),
                  NowMs() - loggedToneStart_ms_);
  loggedTone_hz_ = frequency_hz;
  loggedToneStart_ms_ = NowMs();
}

bool WebHost::TakeSamples(double now_ms) {
  static std::array<int16_t, 4800> block;
  const int size = static_cast<int>(block.size());
  while (speaker_.Sounding()) {
    const int count = speaker_.Take(now_ms, block.data(), size);
    if (count > 0 || !speaker_.Sounding())
      PagePlaySamples(block.data(), count, speaker_.Sounding() ? 0 : 1);
    if (count < size) break;
  }
  return speaker_.Sounding();
}

// The page's first frame is shown: the speaker's tables are made now (page.js).
extern "C" EMSCRIPTEN_KEEPALIVE void WebSpeakerPrepare() {
  if (listeningHost) listeningHost->Speaker().Prepare();
}

// The page asks for the speaker's samples while a burst sounds (page.js): true until the
// burst's last samples have been handed over.
extern "C" EMSCRIPTEN_KEEPALIVE int WebSpeakerPull() {
  return listeningHost != nullptr && listeningHost->TakeSamples(listeningHost->RealMs()) ? 1 : 0;
}

void WebHost::ConsoleOutput(std::string_view utf8) { PageWriteText(std::string(utf8).c_str(), 0); }

void WebHost::ErrorOutput(std::string_view utf8) { PageWriteText(std::string(utf8).c_str(), 1); }

// The page's line field takes the line; it appears on the text screen as a terminal echoes it.
bool WebHost::ConsoleReadLine(std::string& utf8) {
  if (FrameWaiting()) Present();
  PageBeginLineInput();
  breakQueued_ = false;
  std::array<char, kLineBufferBytes> buffer{};
  for (;;) {
    // A break goes to the recording's queue, and ends the line input: the end of input acts as the
    // break, in the replay too (it has no line for this input).
    const double now_ms = RealMs();
    DeliverEvents(now_ms, now_ms);
    if (BreakPending() || breakQueued_) break;
    const int length = PageTakeLine(buffer.data(), static_cast<int>(buffer.size()));
    if (length == -2) break;
    if (length >= 0) {
      PageEndLineInput();
      utf8.assign(buffer.data(), static_cast<std::size_t>(length));
      recording_->LineTyped(utf8);
      ConsoleOutput(utf8 + "\n");
      return true;
    }
    Rest(kNever, true);  // the page wakes the program when a line is typed or the input ends
  }
  PageEndLineInput();
  return false;
}
