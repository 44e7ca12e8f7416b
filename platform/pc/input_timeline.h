// Timed input on a virtual clock: when each input reaches the program, and where the clock
// stands after each of the program's waits. The headless host runs its scripts on it; the
// window host runs on it while it records a session, stamping each input with the time it
// arrived, so that the recording, replayed on the headless host, takes the very same path.
//
// The rules: the clock moves only in the program's waits. An idle (WaitForInput) hands over at
// most one input, so that each is seen on its own: one already due at once, else the clock
// moves to the next input or to the deadline, whichever comes first. A busy wait (WaitUntil)
// hands over the inputs that fall due before its end at their times; one that was already due
// when it started is held back until an idle, or until the program has been busy for
// kLongestHandling_ms since its last idle (a program that only waits, as the about box does
// while it types its lines, still gets it), so that the handling of an input is never caught
// half done by the next.
#pragma once

#include <deque>

class InputTimeline {
 public:
  // Where the input comes from, and how the clock gets to a later time.
  class Source {
   public:
    virtual ~Source() = default;
    // Nothing is queued: add the input that comes before until_ms (infinity: wait for input)
    // if any; true when something was added. A script adds its next input whenever it is;
    // a host on a real clock waits until then, or until input arrives.
    virtual bool Bring(double until_ms) = 0;
    // The clock moves on to time_ms: a host on a real clock lets real time get there first
    // (input arriving meanwhile is added behind what is queued).
    virtual void Reach(double /*time_ms*/) {}
    // An idle found nothing queued and nothing came before deadline_ms (infinity: none will
    // ever come): a script that has ended says so here.
    virtual void NothingCame(double /*deadline_ms*/) {}
    // Hands the first input it queued to the program (the device notification).
    virtual void HandOver() = 0;
  };

  // The longest a handler of one input may keep the program busy before an input that was
  // already due is handed to it during a wait.
  static constexpr double kLongestHandling_ms = 1000;

  double NowMs() const { return now_ms_; }
  // The latest time up to which the source found no input (its Bring came back empty, and a
  // wait passed on that account): a host on a real clock stamps what comes after that later
  // than it, where a script would have had it already.
  double QuietUntilMs() const { return quietUntil_ms_; }
  // The source has queued an input at time_ms, not before the one queued last.
  void Add(double time_ms) { times_.push_back(time_ms); }
  bool Empty() const { return times_.empty(); }

  // The program's two waits, with the input and the clock's moves from `source`.
  void WaitForInput(Source& source, double deadline_ms);
  void WaitUntil(Source& source, double time_ms);
  // Moves the clock on to time_ms (never back), through the source's Reach.
  void MoveTo(Source& source, double time_ms);

 private:
  void HandOver(Source& source);
  bool Bring(Source& source, double until_ms);

  double now_ms_ = 0;
  double quietUntil_ms_ = 0;
  double lastIdle_ms_ = 0;
  std::deque<double> times_;  // of the inputs the source has queued
};
