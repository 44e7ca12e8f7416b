// Pixels, lines, rectangles and bars: inclusive corners, clipping, thick and dotted lines.
#include <vector>

#include "platform/pc/timer.h"
#include "tests/graphics/graphics_fixture.h"

namespace {

using Primitives = GraphicsTest;

TEST_F(Primitives, RectangleIncludesBothCornersInAnyOrder) {
  const int corners[][4] = {{10, 10, 20, 15}, {20, 15, 10, 10}, {20, 10, 10, 15}};
  for (const auto& c : corners) {
    ClearScreen();
    SetColor(14);
    Rectangle(c[0], c[1], c[2], c[3]);
    EXPECT_EQ(CountInk(), 2 * 11 + 2 * 4) << c[0] << "," << c[1];
    EXPECT_EQ(CountColour(10, 10, 20, 10, 14), 11);  // top edge, both ends
    EXPECT_EQ(CountColour(10, 15, 20, 15, 14), 11);  // bottom edge
    EXPECT_EQ(CountColour(20, 10, 20, 15, 14), 6);   // right edge
    EXPECT_EQ(CountColour(11, 11, 19, 14, 14), 0);   // hollow
  }
}

TEST_F(Primitives, BarFillsWithTheFillColourInAnyCornerOrder) {
  const int corners[][4] = {{30, 40, 39, 44}, {39, 44, 30, 40}, {39, 40, 30, 44}, {30, 44, 39, 40}};
  for (const auto& c : corners) {
    ClearScreen();
    SetColor(4);
    SetFillStyle(SolidFill, 2);
    Bar(c[0], c[1], c[2], c[3]);
    EXPECT_EQ(CountColour(30, 40, 39, 44, 2), 50);
    EXPECT_EQ(CountInk(), 50);  // no outline in the drawing colour
  }
  // The host hears of a bar that changes pixels, and of none that changes nothing.
  const uint64_t generation = vga.generation;
  Bar(30, 40, 39, 44);
  EXPECT_EQ(vga.generation, generation);
  SetFillStyle(EmptyFill, 9);
  Bar(30, 40, 39, 44);
  EXPECT_EQ(CountInk(), 0);  // the empty fill is the background
  EXPECT_GT(vga.generation, generation);
}

TEST_F(Primitives, EverythingIsClippedAtTheScreenEdges) {
  SetColor(5);
  SetFillStyle(SolidFill, 5);
  SetViewPort(0, 0, 639, 479, false);  // only the screen limits
  Line(-50, 100, 700, 100);
  EXPECT_EQ(CountColour(0, 100, 639, 100, 5), 640);
  EXPECT_EQ(CountInk(), 640);  // nothing wrapped onto other rows
  ClearScreen();
  Bar(-10, -10, 4, 4);
  Bar(635, 475, 700, 600);
  EXPECT_EQ(CountColour(0, 0, 4, 4, 5), 25);
  EXPECT_EQ(CountColour(635, 475, 639, 479, 5), 25);
  EXPECT_EQ(CountInk(), 50);
  ClearScreen();
  Rectangle(-5, -5, 644, 484);  // every side off the screen
  EXPECT_EQ(CountInk(), 0);
  Rectangle(-5, -5, 639, 479);  // right and bottom sides on the last column and row
  EXPECT_EQ(CountColour(639, 0, 639, 479, 5), 480);
  EXPECT_EQ(CountColour(0, 479, 639, 479, 5), 640);
  ClearScreen();
  Line(-100000, 7, 100000, 7);  // far beyond the 16-bit range: still ends, still clipped
  EXPECT_EQ(CountInk(), 640);
  PutPixel(640, 0, 5);
  PutPixel(-1, 0, 5);
  PutPixel(0, 480, 5);
  EXPECT_EQ(CountInk(), 640);
  EXPECT_EQ(GetPixel(-1, 7), 0);
  EXPECT_EQ(GetPixel(639, 7), 5);
}

TEST_F(Primitives, ViewportOffsetsAndClips) {
  SetViewPort(100, 100, 199, 149, true);
  PutPixel(0, 0, 3);
  EXPECT_EQ(VgaPixel(100, 100), 3);
  EXPECT_EQ(GetPixel(0, 0), 3);
  ClearScreen();
  SetFillStyle(SolidFill, 6);
  Bar(-10, -10, 500, 500);
  EXPECT_EQ(CountColour(100, 100, 199, 149, 6), 100 * 50);
  EXPECT_EQ(CountInk(), 100 * 50);
  ClearScreen();
  SetColor(6);
  Line(-20, 25, 300, 25);
  EXPECT_EQ(CountColour(100, 125, 199, 125, 6), 100);
  EXPECT_EQ(CountInk(), 100);
  ClearScreen();
  SetViewPort(100, 100, 199, 149, false);  // offset without clipping
  Bar(-10, -10, 20, 20);
  EXPECT_EQ(CountColour(90, 90, 120, 120, 6), 31 * 31);
  EXPECT_EQ(CountInk(), 31 * 31);
}

TEST_F(Primitives, ThickLinesAreThreePixelsAcrossTheirMainDirection) {
  SetColor(1);
  SetLineStyle(SolidLn, 0, ThickWidth);
  Line(10, 50, 30, 50);
  EXPECT_EQ(CountColour(10, 49, 30, 51, 1), 63);
  EXPECT_EQ(CountInk(), 63);
  // Closer to horizontal: every column of the line holds exactly three pixels, one above
  // the other; closer to vertical: every row three side by side.
  ClearScreen();
  Line(100, 100, 140, 110);
  for (int x = 100; x <= 140; ++x) EXPECT_EQ(CountColour(x, 0, x, 479, 1), 3) << x;
  ClearScreen();
  Line(200, 100, 210, 140);
  for (int y = 100; y <= 140; ++y) EXPECT_EQ(CountColour(0, y, 639, y, 1), 3) << y;
  // Thickness 0 and 1 both draw one pixel.
  for (int thickness : {0, NormWidth}) {
    ClearScreen();
    SetLineStyle(SolidLn, 0, thickness);
    Line(10, 50, 30, 50);
    EXPECT_EQ(CountInk(), 21) << thickness;
  }
}

TEST_F(Primitives, ThickRectangleCoversOnePixelEitherSideOfItsEdges) {
  SetColor(12);
  SetLineStyle(SolidLn, 0, ThickWidth);
  Rectangle(100, 100, 140, 120);
  for (int x : {99, 100, 101}) EXPECT_EQ(VgaPixel(x, 110), 12) << x;   // left side
  for (int x : {139, 140, 141}) EXPECT_EQ(VgaPixel(x, 110), 12) << x;  // right side
  for (int y : {99, 100, 101}) EXPECT_EQ(VgaPixel(120, y), 12) << y;   // top side
  for (int y : {119, 120, 121}) EXPECT_EQ(VgaPixel(120, y), 12) << y;  // bottom side
  EXPECT_EQ(VgaPixel(98, 110), 0);
  EXPECT_EQ(VgaPixel(102, 110), 0);
  EXPECT_EQ(VgaPixel(120, 98), 0);
  EXPECT_EQ(VgaPixel(120, 102), 0);
}

TEST_F(Primitives, DottedLinesRunTwoOnTwoOffFromTheirFirstPoint) {
  struct Case {
    int x1, y1, x2, y2;
    bool vertical;
  };
  const Case cases[] = {{0, 5, 40, 5, false}, {40, 5, 0, 5, false}, {7, 0, 7, 40, true}};
  SetColor(15);
  SetLineStyle(DottedLn, 0, NormWidth);
  for (const Case& c : cases) {
    ClearScreen();
    Line(c.x1, c.y1, c.x2, c.y2);
    for (int step = 0; step <= 40; ++step) {
      const int along = c.x1 <= c.x2 && c.y1 <= c.y2 ? step : -step;
      const int x = c.vertical ? c.x1 : c.x1 + along, y = c.vertical ? c.y1 + along : c.y1;
      EXPECT_EQ(VgaPixel(x, y), step % 4 < 2 ? 15 : 0) << c.x1 << "->" << c.x2 << " step " << step;
    }
  }
  // The pattern belongs to the whole line, so clipping its start keeps the phase.
  ClearScreen();
  Line(-2, 9, 20, 9);
  EXPECT_EQ(VgaPixel(0, 9), 0);
  EXPECT_EQ(VgaPixel(1, 9), 0);
  EXPECT_EQ(VgaPixel(2, 9), 15);
  EXPECT_EQ(VgaPixel(3, 9), 15);
}

// A tick falling due before a primitive runs its handler first: the handler's colour is
// the one drawn with.
void PaintInColour4() {
  SetColor(4);
  SetFillStyle(SolidFill, 4);
}

TEST_F(Primitives, APrimitiveDeliversADueTickBeforeItDraws) {
  const std::vector<void (*)()> draws = {[] { Bar(5, 5, 6, 6); }, [] { Line(5, 5, 6, 5); },
                                         [] { Rectangle(5, 5, 6, 6); },
                                         [] { OutTextXY(5, 5, "W"); }};
  for (auto draw : draws) {
    ClearScreen();
    SetColor(2);
    SetFillStyle(SolidFill, 2);
    SetInterruptVector(0x1C, PaintInColour4);
    host.WaitUntil(NowMs() + 2 * kTickPeriodMs);  // the clock passes a tick, undelivered
    draw();
    SetInterruptVector(0x1C, nullptr);
    EXPECT_GT(CountColour(0, 0, 639, 479, 4), 0);
    EXPECT_EQ(CountColour(0, 0, 639, 479, 2), 0);
  }
}

}  // namespace
