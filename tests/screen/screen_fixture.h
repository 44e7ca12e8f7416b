// The machine started as the program starts it, on the headless host, with the data files of
// the build; helpers that read the screen at the layout's coordinates.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "hosts/headless/headless_host.h"
#include "tests/support/small_text.h"

struct Rect {
  int x1, y1, x2, y2;  // both corners included
};

// The colour indices of a screen rectangle, row after row.
std::vector<uint8_t> ScreenArea(Rect r);
// The screen rectangle holds exactly these pixels (as ScreenArea gives them); a failure names
// the first pixel that differs.
::testing::AssertionResult AreaShows(Rect r, const std::vector<uint8_t>& expected);
// Fills a rectangle of the screen directly (test scenery).
void PaintArea(Rect r, uint8_t colour);
// How many pixels of the rectangle have the colour.
int CountColour(Rect r, uint8_t colour);

// What `draw` would put in the rectangle over a plain background: it is drawn on a spare
// copy of the screen, which is then put back.
std::vector<uint8_t> DrawnOver(Rect r, uint8_t background, const std::function<void()>& draw);

// The piece picture of code at (x, y) with `background` where the picture is transparent;
// pixels inside `covered` (a picture drawn over it) are not looked at.
::testing::AssertionResult ShowsPiece(int code, int x, int y, uint8_t background,
                                      Rect covered = {0, 0, -1, -1});

class ScreenTest : public ::testing::Test {
 protected:
  // Graphics on, the palette set, the piece pictures loaded, the game and toolkit at their
  // start values, the pointer reset and hidden.
  void SetUp() override;

  // The main screen as start-up leaves it: the layout drawn, the pointer shown, whose turn.
  void DrawStartScreen();

  // Schedules an event `delay_ms` from the machine's present time (or from the last event
  // scheduled, when that lies later).
  void After(double delay_ms, std::function<void()> event);
  // Key and mouse events as a host reports them.
  void Key(double delay_ms, uint8_t scanCode, uint8_t character = 0);
  void Click(double delay_ms, int x, int y);

  HeadlessHost host;
  double scriptEnd_ms = 0;
};
