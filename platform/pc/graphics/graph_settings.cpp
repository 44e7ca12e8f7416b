// The current colour, line, fill, viewport and text settings, and their inquiries.
#include "platform/pc/graph.h"
#include "platform/pc/graphics/graph_state.h"
#include "platform/pc/timer.h"

namespace {

// The pattern each line style draws; style 4 draws the caller's own pattern.
constexpr uint16_t kStylePatterns[] = {0xFFFF, 0xCCCC, 0xFC78, 0xF8F8};
constexpr int kUserLineStyle = 4;
constexpr int kLastFont = 4;  // fonts 0..4 are known; only 0 and 2 exist here

}  // namespace

void SetColor(int colour) {
  PollPoint();
  graph.colour = colour & GetMaxColor();
}

int GetColor() {
  PollPoint();
  return graph.colour;
}

void SetFillStyle(int pattern, int colour) {
  PollPoint();
  if (pattern != EmptyFill && pattern != SolidFill) {
    graph.result = kGrError;
    return;
  }
  graph.fill = FillSettingsType{pattern, colour & GetMaxColor()};
}

void GetFillSettings(FillSettingsType& settings) {
  PollPoint();
  settings = graph.fill;
}

void SetLineStyle(int style, uint16_t pattern, int thickness) {
  PollPoint();
  if (style < SolidLn || style > kUserLineStyle) {
    graph.result = kGrError;
    return;
  }
  graph.line.lineStyle = style;
  graph.line.pattern = style == kUserLineStyle ? pattern : kStylePatterns[style];
  graph.line.thickness = thickness;
}

void GetLineSettings(LineSettingsType& settings) {
  PollPoint();
  settings = graph.line;
}

void SetViewPort(int x1, int y1, int x2, int y2, bool clip) {
  PollPoint();
  if (x1 < 0 || y1 < 0 || x2 > GetMaxX() || y2 > GetMaxY() || x1 > x2 || y1 > y2) {
    graph.result = kGrError;
    return;
  }
  graph.viewport = ViewPortType{x1, y1, x2, y2, clip};
}

void GetViewSettings(ViewPortType& viewport) {
  PollPoint();
  viewport = graph.viewport;
}

void SetTextStyle(int font, int direction, int charSize) {
  PollPoint();
  if (direction != HorizDir) {
    graph.result = kGrError;
    return;
  }
  if (font < DefaultFont || font > kLastFont) {
    graph.result = kGrError;
    return;
  }
  if (charSize < 1) charSize = 1;
  if (charSize > 10) charSize = 10;
  if (font != DefaultFont && font != SmallFont) {
    // Only the small font has a file here; the others are never found.
    graph.result = grFontNotFound;
    font = DefaultFont;
  } else if (font == SmallFont && !graph.smallFontLoaded) {
    // Kept as asked, so that a saved and restored setting stays the same; the text is
    // written in the default font (graph_text.cpp).
    graph.result = graph.smallFontError;
  }
  graph.text.font = font;
  graph.text.direction = direction;
  graph.text.charSize = charSize;
}

void SetTextJustify(int horiz, int vert) {
  PollPoint();
  if (horiz < LeftText || horiz > RightText || vert < BottomText || vert > TopText) {
    graph.result = kGrError;
    return;
  }
  graph.text.horiz = horiz;
  graph.text.vert = vert;
}

void GetTextSettings(TextSettingsType& settings) {
  PollPoint();
  settings = graph.text;
}
