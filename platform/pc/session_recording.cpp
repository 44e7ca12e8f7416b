#include "platform/pc/session_recording.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

#include "platform/pc/key_names.h"
#include "platform/pc/mouse_driver.h"

SessionRecording::SessionRecording(Writer write, void* context, bool numLockOn)
    : write_(write), context_(context) {
  write_(context_,
         "# A session of quadrivo as it was played: quadrivo-headless plays it back.\n"
         "# Its last line is how the session ended; a line put before it sees the last picture.\n");
  write_(context_, numLockOn ? "numlock on\n" : "numlock off\n");
}

// The stamp is a whole millisecond (the script's waits are) after every time the program's
// clock has stood at, so that the script hands the input to no wait that ended without it;
// and no earlier than it came. Every input goes through the one hand-over below, in order.
void SessionRecording::Add(double real_ms, const Input& input) {
  last_ms_ = std::max(last_ms_, std::max(std::floor(timeline_.NowMs()) + 1, std::floor(real_ms)));
  queued_.push_back(input);
  queued_.back().stamp_ms = last_ms_;
  timeline_.Add(last_ms_);
}

// The input's line, with the wait since the line before it (appended piece by piece: the
// browser's program is smaller so).
std::string SessionRecording::LineOf(const Input& input) const {
  std::string text;
  // A script's wait is at most INT_MAX milliseconds.
  for (double wait_ms = input.stamp_ms - written_ms_; wait_ms > 0; wait_ms -= INT_MAX) {
    text += "wait ";
    text += std::to_string(static_cast<int>(std::min<double>(wait_ms, INT_MAX)));
    text += '\n';
  }
  switch (input.kind) {
    case Kind::KeyDown: text += "down " + KeyDownName(input.key); break;
    case Kind::KeyUp: text += "up " + KeyUpName(input.key.scanCode); break;
    case Kind::Break: text += "key Ctrl-Break"; break;
    case Kind::Pointer:
      text += "move ";
      text += std::to_string(input.x);
      text += ' ';
      text += std::to_string(input.y);
      break;
    case Kind::Button:
      text += input.down ? "press " : "release ";
      text += input.button == 0 ? "left" : "right";
      break;
    case Kind::Close: text += "close"; break;
  }
  text += '\n';
  return text;
}

// The line is written as the input is handed over: input still queued when the program ends
// never reached it, and the last line is what ended the session.
void SessionRecording::HandOver() {
  const Input input = queued_[next_];
  if (++next_ == queued_.size()) {
    queued_.clear();
    next_ = 0;
  }
  write_(context_, LineOf(input));
  written_ms_ = input.stamp_ms;
  switch (input.kind) {
    case Kind::KeyDown: KeyWentDown(input.key); break;
    case Kind::KeyUp: KeyWentUp(input.key.scanCode); break;
    case Kind::Break: BreakPressed(); break;
    case Kind::Pointer: MousePointerMoved(input.x, input.y); break;
    case Kind::Button: MouseButtonChanged(input.button, input.down); break;
    case Kind::Close: CloseRequested(); break;
  }
}

void SessionRecording::KeyDown(double real_ms, const HostKey& key) {
  Add(real_ms, Input{Kind::KeyDown, key});
}

void SessionRecording::KeyUp(double real_ms, uint8_t scanCode) {
  Add(real_ms, Input{Kind::KeyUp, HostKey{scanCode, false, 0, false}});
}

void SessionRecording::Break(double real_ms) { Add(real_ms, Input{Kind::Break}); }

void SessionRecording::PointerMoved(double real_ms, int x, int y) {
  Input input{Kind::Pointer};
  input.x = x;
  input.y = y;
  Add(real_ms, input);
}

void SessionRecording::ButtonChanged(double real_ms, int button, bool down) {
  Input input{Kind::Button};
  input.button = button;
  input.down = down;
  Add(real_ms, input);
}

void SessionRecording::Close(double real_ms) { Add(real_ms, Input{Kind::Close}); }

void SessionRecording::LineTyped(std::string_view utf8) {
  write_(context_, "type " + std::string(utf8) + "\n");
}
