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
#include <string>
#include <string_view>
#include <vector>

#include "platform/pc/input_timeline.h"
#include "platform/pc/keyboard.h"

class SessionRecording {
 public:
  // Takes the script's text as it is made, a line or a few at a time (a plain function: the
  // browser's program is smaller without std::function's machinery).
  using Writer = void (*)(void* context, std::string_view text);
  // `numLockOn` is the keyboard's Num Lock at power-on, which the script states first. With a
  // writer each input's line is written as it is handed over (a file then holds the session
  // however the host ends); without one the inputs are kept as records and the script is
  // written only when Script asks, so that an input costs the session nothing but its record.
  SessionRecording(Writer write, void* context, bool numLockOn);
  explicit SessionRecording(bool numLockOn) : SessionRecording(nullptr, nullptr, numLockOn) {}

  // The script of the session so far (a recording without a writer).
  std::string Script() const;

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
  // The first queued input, written and given to its device (the host's
  // InputTimeline::Source::HandOver).
  void HandOver();
  // The input HandOver gives next is a pointer's move.
  bool NextIsPointerMove() const {
    return next_ < queued_.size() && queued_[next_].kind == Kind::Pointer;
  }

 private:
  enum class Kind : uint8_t { KeyDown, KeyUp, Break, Pointer, Button, Close, Typed };
  // Kept small: a session of a pointer in constant motion keeps one a move.
  struct Input {
    Kind kind;
    HostKey key{};
    bool down = false;   // Button
    uint8_t button = 0;  // Button
    int32_t x = 0;       // Pointer; Typed: the line's place in typed_
    int32_t y = 0;       // Pointer
    double stamp_ms = 0;
  };
  static_assert(sizeof(Input) <= 24);
  void Add(double real_ms, const Input& input);
  // Appends the input's line, with the wait since `since_ms`, the stamp of the line before.
  void AppendLine(std::string& text, const Input& input, double since_ms) const;

  Writer write_;
  void* context_;
  bool numLockOn_;
  InputTimeline timeline_;
  // On the timeline, not handed over yet from next_ on (emptied when all have been).
  std::vector<Input> queued_;
  std::size_t next_ = 0;
  double last_ms_ = 0;     // the stamp of the input queued last
  double written_ms_ = 0;  // the stamp of the input written last, where the script's clock is
  // Without a writer: the inputs handed over and the lines typed, in their order.
  std::vector<Input> handed_;
  std::vector<std::string> typed_;
};
