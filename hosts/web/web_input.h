// The page's input on its way to the virtual PC. Events wait in the order they came, and each
// is held back until a gap has passed since the one before it was handed over: a tap's press
// waits until the program has had time to see the pointer resting where the finger came down.
#pragma once

#include <deque>
#include <limits>

#include "platform/pc/keyboard.h"

struct PageEvent {
  enum class Kind { KeyDown, KeyUp, Break, PointerMoved, Button } kind = Kind::PointerMoved;
  HostKey key{};
  int x = 0, y = 0;      // PointerMoved: screen pixels
  int button = 0;        // Button: 0 left, 1 right, 2 middle
  bool down = false;     // Button
  bool touch = false;    // PointerMoved, Button: made by a finger, not a mouse
  bool onCanvas = true;  // PointerMoved: the player's pointer is over the canvas, not beside it
};

class PageInput {
 public:
  // Queues an event that arrived at now_ms, to be handed over no sooner than gap_ms after the
  // event queued before it.
  void Push(const PageEvent& event, double now_ms, double gap_ms = 0);
  // When the first waiting event falls due; infinity when none waits.
  double NextDue_ms() const;
  // Takes the first waiting event at now_ms if it fell due by due_ms (at most now_ms): the
  // host hands over nothing that fell due after a tick it has yet to deliver.
  bool Take(double now_ms, double due_ms, PageEvent& event);
  // The program has seen all it was given and waits for input alone: the first waiting event
  // need not keep its gap.
  void WaiveGap();
  bool Empty() const { return waiting_.empty(); }
  void Clear();

 private:
  struct Waiting {
    PageEvent event;
    double arrived_ms;
    double gap_ms;
  };
  std::deque<Waiting> waiting_;
  double lastTaken_ms_ = -std::numeric_limits<double>::infinity();  // the last handed over
};
