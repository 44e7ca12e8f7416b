// The graphics library: one global graphics state drawing into the VGA's 640 x 480 colour
// indices. Rectangles include both corners; every primitive clips to the viewport, and the
// viewport to the screen. The VGA driver (EGAVGA.BGI) and the small stroked font (LITT.CHR)
// are files of our own format, read from the path given to InitGraph.
#pragma once

#include <cstdint>
#include <string_view>

// Drivers, modes and results.
constexpr int VGA = 9;
constexpr int VGAHi = 2;
constexpr int grOk = 0;
constexpr int grNoInitGraph = -1;
constexpr int grNotDetected = -2;
constexpr int grFileNotFound = -3;
constexpr int grInvalidDriver = -4;
constexpr int grInvalidMode = -10;
constexpr int grFontNotFound = -8;
constexpr int grInvalidFont = -13;

// Fonts, directions and justification.
constexpr int DefaultFont = 0;
constexpr int SmallFont = 2;
constexpr int HorizDir = 0;
constexpr int LeftText = 0, CenterText = 1, RightText = 2;
constexpr int BottomText = 0, TopText = 2;

// Lines, fills and image copy.
constexpr int SolidLn = 0, DottedLn = 1;
constexpr int NormWidth = 1, ThickWidth = 3;
constexpr int EmptyFill = 0, SolidFill = 1;
constexpr int CopyPut = 0;

struct LineSettingsType {
  int lineStyle = SolidLn;
  uint16_t pattern = 0xFFFF;
  int thickness = NormWidth;
};
struct FillSettingsType {
  int pattern = SolidFill;
  int colour = 15;
};
struct TextSettingsType {
  int font = DefaultFont;
  int direction = HorizDir;
  int charSize = 1;
  int horiz = LeftText;
  int vert = TopText;
};
struct ViewPortType {
  int x1 = 0, y1 = 0, x2 = 639, y2 = 479;
  bool clip = true;
};

// Start: looks for EGAVGA.BGI in path (empty: the current directory; a backslash is added to a
// path ending neither in ":" nor in "\"; "/" works too), checks it, loads LITT.CHR when it is
// there, sets the mode through the video BIOS and the defaults. GraphResult tells the outcome.
void InitGraph(int& driver, int& mode, std::string_view path);
int GraphResult();  // the last result; reading it resets it to grOk

int GetMaxX();
int GetMaxY();
int GetMaxColor();

void SetColor(int colour);
int GetColor();
void SetFillStyle(int pattern, int colour);
void GetFillSettings(FillSettingsType& settings);
void SetLineStyle(int style, uint16_t pattern, int thickness);  // thickness 0 draws 1
void GetLineSettings(LineSettingsType& settings);
void SetViewPort(int x1, int y1, int x2, int y2, bool clip);
void GetViewSettings(ViewPortType& viewport);

void PutPixel(int x, int y, int colour);
int GetPixel(int x, int y);
void Line(int x1, int y1, int x2, int y2);
void Rectangle(int x1, int y1, int x2, int y2);
void Bar(int x1, int y1, int x2, int y2);

void SetTextStyle(int font, int direction, int charSize);
void SetTextJustify(int horiz, int vert);
void GetTextSettings(TextSettingsType& settings);
void OutTextXY(int x, int y, std::string_view text);  // CP437 text
int TextWidth(std::string_view text);
int TextHeight(std::string_view text);

unsigned ImageSize(int x1, int y1, int x2, int y2);
void GetImage(int x1, int y1, int x2, int y2, void* buffer);
void PutImage(int x, int y, const void* buffer, int mode);
