// The page's pointer: positions on the canvas as the page shows it, back in screen pixels, and
// the pointer events of a mouse or a finger as the program's pointer moves and button changes.
#pragma once

#include "hosts/web/web_input.h"

// A position along one side of the canvas, in CSS pixels from its left (or top) edge, where
// the canvas is shown shownSize_css long, as a pixel 0..screenSize - 1 of the screen: the
// pixel under it, clamped to the screen when the position lies beyond an edge.
int CanvasToScreen(double position_css, double shownSize_css, int screenSize);

// One pointer event of the page, at a screen pixel, with the DOM's mask of the buttons held
// after it (1 main, 2 secondary, 4 middle).
struct DomPointer {
  enum class Kind { Down, Move, Up, Cancel } kind = Kind::Move;
  int x = 0, y = 0;
  int buttons = 0;
  bool touch = false;    // a finger (or pen) on the screen, not a mouse
  bool onCanvas = true;  // over the canvas, not beside it (a held button keeps sending)
};

// A tap's press waits this long after the pointer reached the finger: longer than a tick, so
// that the toolbar's tick routine, installed when the pointer comes over the toolbar, has
// started to watch the button before the press comes.
constexpr double kTapPressGap_ms = 70;
// A tap's release comes at least this long after its press, so that a button is seen held.
constexpr double kTapReleaseGap_ms = 40;
// A lifted finger leaves nothing resting under it, as a mouse moved away leaves nothing: this
// long after the release the pointer goes to the screen's bottom-right corner, so that the
// toolbar stops watching its buttons (the program cannot see the finger go from the toolbar
// to the board across the space between them, as it sees a mouse go).
constexpr double kTapLiftGap_ms = 60;

// Turns pointer events into page events. A mouse's moves and button changes go as they come;
// a finger is a tap at its place: the pointer moves there, then the left button goes down
// and, when the finger lifts, up, and the pointer goes to the corner, each after its gap. The
// gaps are kept only while the program has something else to do than to wait for input (a
// tick to come): see PageInput::WaiveGap. Only the first finger counts.
class PointerTranslator {
 public:
  void Translate(const DomPointer& pointer, double now_ms, PageInput& input);

 private:
  void TranslateMouse(const DomPointer& pointer, double now_ms, PageInput& input);
  void TranslateFinger(const DomPointer& pointer, double now_ms, PageInput& input);

  int mouseButtons_ = 0;  // the DOM mask last handed on
  bool fingerDown_ = false;
};
