#include "platform/pc/session_recording.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

#include "platform/pc/key_names.h"
#include "platform/pc/mouse_driver.h"

namespace {

constexpr std::string_view kHeading =
    "# A session of quadrivo as it was played: quadrivo-headless plays it back.\n"
    "# Its last line is how the session ended; a line put before it sees the last picture.\n";

std::string_view NumLockLine(bool on) { return on ? "numlock on\n" : "numlock off\n"; }

}  // namespace

SessionRecording::SessionRecording(Writer write, void* context, bool numLockOn)
    : write_(write), context_(context), numLockOn_(numLockOn) {
  if (!write_) return;
  write_(context_, kHeading);
  write_(context_, NumLockLine(numLockOn_));
}

// The stamp is a whole millisecond (the script's waits are) after every time the program's
// clock has stood at and every time up to which a wait found no input (the host may read an
// input a little after it gave up waiting), so that the script, which has every input from the
// start, hands the input to no wait that ended without it; and no earlier than it came. Every
// input goes through the one hand-over below, in order.
void SessionRecording::Add(double real_ms, const Input& input) {
  const double passed_ms = std::max(timeline_.NowMs(), timeline_.QuietUntilMs());
  last_ms_ = std::max(last_ms_, std::max(std::floor(passed_ms) + 1, std::floor(real_ms)));
  queued_.push_back(input);
  queued_.back().stamp_ms = last_ms_;
  timeline_.Add(last_ms_);
}

// Appended piece by piece: the browser's program is smaller so. A typed line takes no time.
void SessionRecording::AppendLine(std::string& text, const Input& input, double since_ms) const {
  // A script's wait is at most INT_MAX milliseconds.
  for (double wait_ms = input.stamp_ms - since_ms; wait_ms > 0; wait_ms -= INT_MAX) {
    text += "wait ";
    text += std::to_string(static_cast<int>(std::min<double>(wait_ms, INT_MAX)));
    text += '\n';
  }
  switch (input.kind) {
    case Kind::KeyDown:
      text += "down ";
      text += KeyDownName(input.key);
      break;
    case Kind::KeyUp:
      text += "up ";
      text += KeyUpName(input.key.scanCode);
      break;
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
    case Kind::Typed:
      text += "type ";
      text += typed_[static_cast<std::size_t>(input.x)];
      break;
  }
  text += '\n';
}

std::string SessionRecording::Script() const {
  std::string text(kHeading);
  text += NumLockLine(numLockOn_);
  double since_ms = 0;
  for (const Input& input : handed_) {
    AppendLine(text, input, since_ms);
    since_ms = input.stamp_ms;
  }
  return text;
}

// The line is written (or the input kept) as the input is handed over: input still queued
// when the program ends never reached it, and the last line is what ended the session.
void SessionRecording::HandOver() {
  const Input input = queued_[next_];
  if (++next_ == queued_.size()) {
    queued_.clear();
    next_ = 0;
  }
  if (write_) {
    std::string line;
    AppendLine(line, input, written_ms_);
    write_(context_, line);
  } else {
    handed_.push_back(input);
  }
  written_ms_ = input.stamp_ms;
  switch (input.kind) {
    case Kind::KeyDown: KeyWentDown(input.key); break;
    case Kind::KeyUp: KeyWentUp(input.key.scanCode); break;
    case Kind::Break: BreakPressed(); break;
    case Kind::Pointer: MousePointerMoved(input.x, input.y); break;
    case Kind::Button: MouseButtonChanged(input.button, input.down); break;
    case Kind::Close: CloseRequested(); break;
    case Kind::Typed: break;  // never queued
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
  input.button = static_cast<uint8_t>(button);
  input.down = down;
  Add(real_ms, input);
}

void SessionRecording::Close(double real_ms) { Add(real_ms, Input{Kind::Close}); }

void SessionRecording::LineTyped(std::string_view utf8) {
  if (write_) {
    write_(context_, "type " + std::string(utf8) + "\n");
    return;
  }
  Input input{Kind::Typed};
  input.x = static_cast<int32_t>(typed_.size());
  input.stamp_ms = written_ms_;
  typed_.emplace_back(utf8);
  handed_.push_back(input);
}
