// A session recorded as it is played, written as a script of the headless tool: each input
// stamped with the virtual time at which the program may first see it and handed to the
// program by the input timeline's rules, so that the tool, which runs scripts on the same
// timeline, replays the session along the same path to the same frames and tones.
//
// A host recording a session keeps the program's clock on the timeline (it moves only in the
// program's waits) and lets real time catch up with it there; each input it reads goes through
// one of the calls below instead of the device notification.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/pc/input_timeline.h"
#include "platform/pc/keyboard.h"

class SessionRecording {
 public:
  // `write` takes the script's text as it is made, a line or a few at a time; `numLockOn` is
  // the keyboard's Num Lock at power-on, which the script states first.
  SessionRecording(std::function<void(std::string_view)> write, bool numLockOn);

  InputTimeline& Timeline() { return timeline_; }

  // An input read at real time real_ms (the host's clock, on the timeline's scale).
  void KeyDown(double real_ms, const HostKey& key);
  void KeyUp(double real_ms, uint8_t scanCode);
  void Break(double real_ms);
  void PointerMoved(double real_ms, int x, int y);
  void ButtonChanged(double real_ms, int button, bool down);  // 0 left, 1 right
  void Close(double real_ms);                                 // the window closed, or a signal
  // A line the text screen's line input was given (the script's `type`, which takes no time).
  void LineTyped(std::string_view utf8);

 private:
  void Add(double real_ms, const std::string& line, std::function<void()> input);

  std::function<void(std::string_view)> write_;
  InputTimeline timeline_;
  double last_ms_ = 0;     // the stamp of the input queued last
  double written_ms_ = 0;  // the stamp of the input written last, where the script's clock is
};
