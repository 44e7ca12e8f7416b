// The browser host. The page (page.js) owns the DOM: the canvas's size, the audio context, the
// text panel and its line input; this file decides what reaches the virtual PC and when.
#include "hosts/web/web_host.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <array>

#include "hosts/web/web_frame.h"
#include "hosts/web/web_keys.h"
#include "hosts/web/web_pointer.h"
#include "platform/pc/mouse_driver.h"
#include "platform/pc/vga.h"

// The page's side of the host (page.js defines QuadrivoPage before the program loads).
// clang-format off
EM_JS(void, PagePresent, (const uint8_t* rgba, int width, int height), {
  QuadrivoPage.present(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height);
});
EM_JS(void, PageSetTone, (int frequency_hz), { QuadrivoPage.setTone(frequency_hz); });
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
EM_JS(void, PageProgramEnded, (int exitCode), { QuadrivoPage.programEnded(exitCode); });
// clang-format on

namespace {

const char* const kCanvas = "#screen";

// The longest sleep: input and a changed screen wait at most this long to be seen.
constexpr double kSlice_ms = 16;
// The shortest time between two frames.
constexpr double kFrame_ms = 16;
// Browsers hold back a timer set from a timer's own callback to at least this; shorter waits
// run out on the clock instead.
constexpr double kTimerFloor_ms = 4;
// A program that computes, or waits in steps shorter than a timer, still gives the browser its
// turn at least this often.
constexpr double kBusyYield_ms = 50;

// A typed line, with room for its UTF-8 (the console keeps the first 80 characters).
constexpr int kLineBufferBytes = 1024;

std::array<uint8_t, kFrameBytes> frame;

DomKey DomKeyOf(const EmscriptenKeyboardEvent* e) {
  return DomKey{e->code, e->key, e->ctrlKey != 0, e->altKey != 0, e->metaKey != 0};
}

EM_BOOL OnKeyDown(int, const EmscriptenKeyboardEvent* e, void* host) {
  const DomKey dom = DomKeyOf(e);
  WebHost::PageEvent event{};
  if (IsBreakKey(dom)) {
    event.kind = WebHost::PageEvent::Kind::Break;
    static_cast<WebHost*>(host)->Queue(event);
  } else if (TranslateDomKey(dom, event.key)) {
    event.kind = WebHost::PageEvent::Kind::KeyDown;
    static_cast<WebHost*>(host)->Queue(event);
  }
  return KeepFromBrowser(dom);
}

EM_BOOL OnKeyUp(int, const EmscriptenKeyboardEvent* e, void* host) {
  const DomKey dom = DomKeyOf(e);
  WebHost::PageEvent event{};
  event.kind = WebHost::PageEvent::Kind::KeyUp;
  event.key.scanCode = DomCodeScanCode(dom.code);
  if (event.key.scanCode != 0) static_cast<WebHost*>(host)->Queue(event);
  return KeepFromBrowser(dom);
}

// Mouse positions on the canvas, whatever its shown size.
WebHost::PageEvent PointerEvent(const EmscriptenMouseEvent* e) {
  double width_css = 0, height_css = 0;
  emscripten_get_element_css_size(kCanvas, &width_css, &height_css);
  WebHost::PageEvent event{};
  event.kind = WebHost::PageEvent::Kind::PointerMoved;
  event.x = CanvasToScreen(static_cast<double>(e->targetX), width_css, kScreenWidth);
  event.y = CanvasToScreen(static_cast<double>(e->targetY), height_css, kScreenHeight);
  return event;
}

// DOM buttons 0 main, 1 middle, 2 secondary; the driver's 0 left, 1 right, 2 middle.
int DriverButton(unsigned short domButton) {
  switch (domButton) {
    case 1: return 2;
    case 2: return 1;
    default: return 0;
  }
}

WebHost::PageEvent ButtonEvent(const EmscriptenMouseEvent* e, bool down) {
  WebHost::PageEvent event{};
  event.kind = WebHost::PageEvent::Kind::Button;
  event.button = DriverButton(e->button);
  event.down = down;
  return event;
}

EM_BOOL OnMouseMove(int, const EmscriptenMouseEvent* e, void* host) {
  static_cast<WebHost*>(host)->Queue(PointerEvent(e));
  return EM_FALSE;
}

// Presses count on the canvas only; the page keeps the press from selecting text.
EM_BOOL OnMouseDown(int, const EmscriptenMouseEvent* e, void* host) {
  static_cast<WebHost*>(host)->Queue(PointerEvent(e));
  static_cast<WebHost*>(host)->Queue(ButtonEvent(e, true));
  return EM_TRUE;
}

// Heard on the whole window, so that a button let go beside the canvas is up again. A release
// of a button that is not down changes nothing in the driver.
EM_BOOL OnMouseUp(int, const EmscriptenMouseEvent* e, void* host) {
  static_cast<WebHost*>(host)->Queue(ButtonEvent(e, false));
  return EM_FALSE;
}

}  // namespace

void WebHost::Start() {
  origin_ms_ = emscripten_get_now();
  lastYield_ms_ = 0;
  emscripten_set_keydown_callback(kCanvas, this, EM_TRUE, OnKeyDown);
  emscripten_set_keyup_callback(kCanvas, this, EM_TRUE, OnKeyUp);
  emscripten_set_mousemove_callback(kCanvas, this, EM_TRUE, OnMouseMove);
  emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, OnMouseDown);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnMouseUp);
}

void WebHost::Finish(int exitCode) {
  emscripten_html5_remove_all_event_listeners();
  events_.clear();
  PageSetTone(0);
  if (FrameWaiting()) Present();
  PageProgramEnded(exitCode);
}

double WebHost::NowMs() { return emscripten_get_now() - origin_ms_; }

void WebHost::DeliverEvents() {
  while (!events_.empty()) {
    const PageEvent event = events_.front();
    events_.pop_front();
    switch (event.kind) {
      case PageEvent::Kind::KeyDown: KeyWentDown(event.key); break;
      case PageEvent::Kind::KeyUp: KeyWentUp(event.key.scanCode); break;
      case PageEvent::Kind::Break: BreakPressed(); break;
      case PageEvent::Kind::PointerMoved: MousePointerMoved(event.x, event.y); break;
      case PageEvent::Kind::Button: MouseButtonChanged(event.button, event.down); break;
    }
  }
}

bool WebHost::FrameWaiting() const {
  return vga.generation != shownVgaGeneration_ ||
         mouseDriver.generation != shownPointerGeneration_ || vga.mode != shownMode_;
}

void WebHost::Present() {
  ComposeFrame(frame.data());
  PagePresent(frame.data(), kScreenWidth, kScreenHeight);
  shownVgaGeneration_ = vga.generation;
  shownPointerGeneration_ = mouseDriver.generation;
  shownMode_ = vga.mode;
  lastPresent_ms_ = NowMs();
}

void WebHost::Yield(double sleep_ms) {
  if (FrameWaiting()) {
    const double sinceFrame_ms = NowMs() - lastPresent_ms_;
    if (sinceFrame_ms >= kFrame_ms) Present();
    else sleep_ms = std::min(sleep_ms, kFrame_ms - sinceFrame_ms);
  }
  emscripten_sleep(static_cast<unsigned>(std::max(0.0, sleep_ms)));
  lastYield_ms_ = NowMs();
}

void WebHost::PumpEvents() {
  if (NowMs() - lastYield_ms_ >= kBusyYield_ms) Yield(0);
  DeliverEvents();
}

void WebHost::WaitForInput(double deadline_ms) {
  for (;;) {
    if (!events_.empty()) {
      DeliverEvents();
      return;
    }
    const double now_ms = NowMs();
    if (now_ms >= deadline_ms) return;
    Yield(std::min(deadline_ms - now_ms, kSlice_ms));
  }
}

void WebHost::WaitUntil(double time_ms) {
  for (;;) {
    DeliverEvents();
    const double now_ms = NowMs();
    if (now_ms >= time_ms) return;
    const double left_ms = time_ms - now_ms;
    if (left_ms >= kTimerFloor_ms) Yield(std::min(left_ms, kSlice_ms));
    else if (now_ms - lastYield_ms_ >= kBusyYield_ms) Yield(0);
  }
}

bool WebHost::DisplayAvailable() { return true; }

// The mode shows in the next frame (black in the text mode).
void WebHost::VideoModeChanged(uint8_t) {}

// Frames are presented before the browser gets its turn, from the generations of the screen
// and the pointer; nothing to do at the moment of the change.
void WebHost::ScreenChanged() {}

void WebHost::ToneChanged(uint32_t frequency_hz) { PageSetTone(static_cast<int>(frequency_hz)); }

void WebHost::ConsoleOutput(std::string_view utf8) { PageWriteText(std::string(utf8).c_str(), 0); }

void WebHost::ErrorOutput(std::string_view utf8) { PageWriteText(std::string(utf8).c_str(), 1); }

// The page's line field takes the line; it appears on the text screen as a terminal echoes it.
bool WebHost::ConsoleReadLine(std::string& utf8) {
  if (FrameWaiting()) Present();
  PageBeginLineInput();
  std::array<char, kLineBufferBytes> buffer{};
  for (;;) {
    DeliverEvents();
    if (BreakPending()) break;
    const int length = PageTakeLine(buffer.data(), static_cast<int>(buffer.size()));
    if (length == -2) break;
    if (length >= 0) {
      PageEndLineInput();
      utf8.assign(buffer.data(), static_cast<std::size_t>(length));
      ConsoleOutput(utf8 + "\n");
      return true;
    }
    Yield(kSlice_ms);
  }
  PageEndLineInput();
  return false;
}
