#include "platform/pc/session_recording.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/pc/key_names.h"
#include "platform/pc/mouse_driver.h"

SessionRecording::SessionRecording(std::function<void(std::string_view)> write, bool numLockOn)
    : write_(std::move(write)) {
  write_(
      "# A session of quadrivo as it was played: quadrivo-headless plays it back.\n"
      "# Its last line is how the session ended; a line put before it sees the last picture.\n");
  write_(numLockOn ? "numlock on\n" : "numlock off\n");
}

// The stamp is a whole millisecond (the script's waits are) after every time the program's
// clock has stood at, so that the script hands the input to no wait that ended without it;
// and no earlier than it came. Its line is written as it is handed over: input still queued
// when the program ends never reached it, and the last line is what ended the session.
void SessionRecording::Add(double real_ms, const std::string& line, std::function<void()> input) {
  const double stamp_ms =
      std::max({last_ms_, std::floor(timeline_.NowMs()) + 1, std::floor(real_ms)});
  last_ms_ = stamp_ms;
  timeline_.Add(stamp_ms, [this, stamp_ms, line, input = std::move(input)] {
    std::string text;
    if (stamp_ms > written_ms_)
      text = "wait " + std::to_string(static_cast<long long>(stamp_ms - written_ms_)) + "\n";
    text += line;
    text += '\n';
    write_(text);
    written_ms_ = stamp_ms;
    input();
  });
}

void SessionRecording::KeyDown(double real_ms, const HostKey& key) {
  Add(real_ms, "down " + KeyDownName(key), [key] { KeyWentDown(key); });
}

void SessionRecording::KeyUp(double real_ms, uint8_t scanCode) {
  Add(real_ms, "up " + KeyUpName(scanCode), [scanCode] { KeyWentUp(scanCode); });
}

void SessionRecording::Break(double real_ms) {
  Add(real_ms, "key Ctrl-Break", [] { BreakPressed(); });
}

void SessionRecording::PointerMoved(double real_ms, int x, int y) {
  Add(real_ms, "move " + std::to_string(x) + ' ' + std::to_string(y),
      [x, y] { MousePointerMoved(x, y); });
}

void SessionRecording::ButtonChanged(double real_ms, int button, bool down) {
  Add(real_ms, std::string(down ? "press " : "release ") + (button == 0 ? "left" : "right"),
      [button, down] { MouseButtonChanged(button, down); });
}

void SessionRecording::Close(double real_ms) {
  Add(real_ms, "close", [] { CloseRequested(); });
}

void SessionRecording::LineTyped(std::string_view utf8) {
  write_("type " + std::string(utf8) + "\n");
}
