// Text in the small font drawn as the game draws its texts, for tests that compare the screen
// with what the graphics library itself writes.
#pragma once

#include <string_view>

#include "platform/graph.h"

inline void SmallText(int x, int y, int size, int horiz, int vert, int colour,
                      std::string_view text) {
  SetTextStyle(SmallFont, HorizDir, size);
  SetTextJustify(horiz, vert);
  SetColor(colour);
  OutTextXY(x, y, text);
}
