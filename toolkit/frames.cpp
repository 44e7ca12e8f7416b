// Grooves, bevels, sunken panels, button faces and windows, drawn with lines and bars of the
// 16-colour palette. Each routine sets the graphics settings it needs and leaves them changed.
#include "toolkit/frames.h"

#include "common/helpers.h"
#include "common/short_string.h"
#include "platform/graph.h"
#include "toolkit/bitmap.h"
#include "toolkit/settings.h"

namespace {

constexpr int kBlack = 0, kLightGrey = 7, kDarkGrey = 8, kWhite = 15;
constexpr uint8_t kIconTransparent = 3;

// Removes the first "<" of the caption; returns the 1-based position of the character that
// followed it (the hot key), or 0 without a marker.
int TakeHotKey(String& caption) {
  std::string_view text = caption.View();
  std::size_t marker = text.find('<');
  if (marker == std::string_view::npos) return 0;
  String rest = Concat({text.substr(0, marker), text.substr(marker + 1)});
  caption = rest;
  return static_cast<int>(marker) + 1;
}

void PressedEdges(int x1, int y1, int x2, int y2) {
  SetColor(kWhite);
  Line(x1, y2, x2, y2);
  Line(x2, y1, x2, y2);
  SetColor(kDarkGrey);
  Line(x1, y1 + 1, x2 - 1, y1 + 1);
  Line(x1 + 1, y1, x1 + 1, y2 - 1);
  SetColor(kBlack);
  Line(x1, y1, x2 - 1, y1);
  Line(x1, y1, x1, y2 - 1);
}

void RaisedEdges(int x1, int y1, int x2, int y2, bool emptyCaption) {
  SetColor(kBlack);
  Line(x1, y2, x2, y2);
  Line(x2, y1, x2, y2);
  SetColor(kDarkGrey);
  Line(x1 + 1, y2 - 1, x2 - 1, y2 - 1);
  Line(x2 - 1, y1 + 1, x2 - 1, y2 - 1);
  SetColor(kWhite);
  Line(x1, y1, x2 - 1, y1);
  Line(x1, y1, x1, y2 - 1);
  if (emptyCaption) {  // a face without a caption gets a second highlight
    Line(x1, y1 + 1, x2 - 2, y1 + 1);
    Line(x1 + 1, y1, x1 + 1, y2 - 2);
  }
}

// Draws the title icon, when there is one of a usable width; returns the title's x offset.
int DrawTitleIcon(int x1, int y1) {
  int textX = 7;
  if (!windowIconName.Empty() && FileExists(windowIconName)) {
    uint8_t w = ReadFileByte(windowIconName, 18);
    if (w == 32) {  // a large icon is shown at half size
      imageScaleX = 50;
      imageScaleY = 50;
    }
    if (w >= 16 && w <= 32) {
      DrawBitmap(windowIconName, static_cast<int16_t>(x1 + 4), static_cast<int16_t>(y1 + 5),
                 kIconTransparent);
      textX = 23;
    }
  }
  imageScaleX = 100;
  imageScaleY = 100;
  return textX;
}

}  // namespace

void DrawEtchedRect(int x1, int y1, int x2, int y2) {
  SetColor(kDarkGrey);
  Rectangle(x1, y1, x2, y2);
  SetColor(kWhite);
  Rectangle(x1 + 1, y1 + 1, x2 + 1, y2 + 1);
}

void DrawBevel(int x1, int y1, int x2, int y2, uint8_t topLeftColour, uint8_t bottomRightColour) {
  SetColor(topLeftColour);
  Line(x1, y1, x2, y1);
  Line(x1, y1, x1, y2);
  SetColor(bottomRightColour);
  Line(x2, y1, x2, y2);
  Line(x1, y2, x2, y2);
}

void DrawSunkenPanel(int x1, int y1, int x2, int y2, uint8_t fillColour) {
  SetColor(kWhite);
  Rectangle(x1, y1, x2, y2);
  SetColor(kLightGrey);
  Rectangle(x1 + 1, y1 + 1, x2 - 1, y2 - 1);
  SetColor(kDarkGrey);
  Line(x1, y1, x1, y2 - 1);
  Line(x1, y1, x2 - 1, y1);
  SetColor(kBlack);
  Line(x1 + 1, y1 + 1, x1 + 1, y2 - 2);
  Line(x1 + 1, y1 + 1, x2 - 2, y1 + 1);
  SetFillStyle(SolidFill, fillColour);
  Bar(x1 + 2, y1 + 2, x2 - 2, y2 - 2);
}

void DrawButtonFace(int16_t style, int x1, int y1, int x2, int y2, bool outlined,
                    std::string_view caption) {
  String text = caption;
  const int hotKey = TakeHotKey(text);
  const bool pressed = style == 2;
  const bool focused = (style == 1 || style == 2) && !text.Empty();

  SetColor(kBlack);
  SetLineStyle(SolidLn, 0, NormWidth);
  if (outlined) Rectangle(x1 - 1, y1 - 1, x2 + 1, y2 + 1);

  SetColor(kLightGrey);
  SetLineStyle(SolidLn, 0, NormWidth);
  SetFillStyle(SolidFill, kLightGrey);
  Bar(x1, y1, x2, y2);

  if (pressed) {
    PressedEdges(x1, y1, x2, y2);
  } else {
    RaisedEdges(x1, y1, x2, y2, text.Empty());
  }

  // Integer division truncates toward zero, so 411..440 centres at 425.
  int halfWidth = (x2 - x1) / 2;
  int halfHeight = (y2 - y1) / 2;
  if (pressed) {
    ++halfWidth;
    ++halfHeight;
  }

  SetColor(kBlack);
  SetTextStyle(DefaultFont, HorizDir, 1);
  SetTextJustify(CenterText, CenterText);
  OutTextXY(x1 + halfWidth, y1 + halfHeight + 1, text);

  if (hotKey > 0 && !text.Empty()) {
    // As long as the caption and centred alike, so the underscore falls under the hot key.
    const int length = static_cast<int>(text.Length());
    String underline = Concat({RepeatChar(hotKey - 1, ' '), "_", RepeatChar(length - hotKey, ' ')});
    OutTextXY(x1 + halfWidth, y1 + halfHeight + 2, underline);
  }

  if (focused) {
    SetColor(kDarkGrey);
    SetLineStyle(DottedLn, 0, NormWidth);
    Rectangle(x1 + 3, y1 + 3, x2 - 3, y2 - 3);
  }
}

void DrawWindowFrame(int x1, int y1, int x2, int y2, bool withPanel, std::string_view title) {
  DrawButtonFace(0, x1, y1, x2, y2, false, "");

  SetFillStyle(SolidFill, titleBarColour);
  Bar(x1 + 3, y1 + 3, x2 - 3, y1 + 22);

  const int textX = DrawTitleIcon(x1, y1);

  if (withPanel) { DrawSunkenPanel(x1 + 4, y1 + 25, x2 - 4, y2 - 4, panelColour); }

  SetColor(kWhite);
  SetTextStyle(SmallFont, HorizDir, 5);
  SetTextJustify(LeftText, CenterText);
  if (!title.empty()) {  // written twice, one pixel apart, for a bold title
    OutTextXY(x1 + textX, y1 + 10, title);
    OutTextXY(x1 + textX + 1, y1 + 10, title);
  }

  // The close box and its cross, two pixels thick.
  DrawButtonFace(0, x2 - 21, y1 + 6, x2 - 5, y1 + 20, false, "");
  SetColor(kBlack);
  Line(x2 - 16, y1 + 10, x2 - 10, y1 + 16);
  Line(x2 - 15, y1 + 10, x2 - 9, y1 + 16);
  Line(x2 - 16, y1 + 16, x2 - 10, y1 + 10);
  Line(x2 - 15, y1 + 16, x2 - 9, y1 + 10);

  // The outermost top and left edge turns light grey: light grey then white at the top left,
  // dark grey then black at the bottom right.
  SetColor(kLightGrey);
  Line(x1, y1, x2 - 1, y1);
  Line(x1, y1, x1, y2 - 1);
}

void DrawWindow(int x1, int y1, int x2, int y2, bool withStatusBar, bool withToolStrip,
                std::string_view title) {
  DrawWindowFrame(x1, y1, x2, y2, false, title);

  // The band above a panel top of y1 + 48 is left to the caller's tool strip.
  const int top = withToolStrip ? y1 + 48 : y1 + 28;
  const int bottom = withStatusBar ? y2 - 26 : y2 - 5;
  DrawSunkenPanel(x1 + 5, top, x2 - 5, bottom, panelColour);

  // The minimise box and its bar.
  DrawButtonFace(0, x2 - 40, y1 + 6, x2 - 24, y1 + 20, false, "");
  SetColor(kBlack);
  Line(x2 - 35, y1 + 16, x2 - 30, y1 + 16);
  Line(x2 - 35, y1 + 17, x2 - 30, y1 + 17);

  if (withStatusBar) {  // a sunken frame, unfilled: it shows the light grey face
    SetColor(kWhite);
    Line(x2 - 5, y2 - 22, x2 - 5, y2 - 5);
    Line(x2 - 5, y2 - 5, x1 + 5, y2 - 5);
    SetColor(kDarkGrey);
    Line(x1 + 5, y2 - 5, x1 + 5, y2 - 22);
    Line(x1 + 5, y2 - 22, x2 - 5, y2 - 22);
  }
}
