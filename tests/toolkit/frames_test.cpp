// Frames, button faces and windows read off the headless screen by their decisive pixels,
// and the graphics settings each routine leaves behind.
#include "toolkit/frames.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/pc/graph.h"
#include "platform/pc/vga.h"
#include "test_support.h"
#include "toolkit/bitmap.h"
#include "toolkit/settings.h"

using namespace test_support;

namespace {

// Each test draws on a headless 640 by 480 VGA screen and compares single pixels, or sets of
// pixels of one colour, with tables of expected values. The fixture puts the library files in a
// scratch folder, starts the graphics mode from there and floods the screen with colour 5, which
// none of the expected drawings uses, so a pixel that still reads 5 was left untouched. Screen,
// current colour, text style and toolkit settings are all global, so one drawing's results carry
// over into the next unless a test sets them again.
constexpr uint8_t kBackground = 5;

using PixelSet = std::set<std::pair<int, int>>;

class FramesTest : public testing::Test {
 protected:
  void SetUp() override {
    // The files must be in the folder before StartGraphicsMode, which looks for the driver in the
    // current directory. A failed ASSERT in SetUp makes googletest skip the test body.
    ASSERT_GT(CopyLibraryFiles(dir.Path()), 0) << "no library files in " << QUADRIVO_DIST_DIR;
    MachineOptions options;
    options.directory = dir.Str();
    ResetMachine(host, options);
    ASSERT_TRUE(StartGraphicsMode());
    // With no icon name the title bar holds no icon, so the pixel tables need no icon file. The
    // two colours below are set for every test because some tests change panelColour and the
    // setting outlives them.
    windowIconName = "";
    titleBarColour = 1;
    panelColour = 8;
    // Written straight into the pixel array, past the graphics library, so its current colour and
    // styles stay as they are.
    vga.pixels.fill(kBackground);
  }
  void TearDown() { windowIconName = "win.ico"; }

  // Both corners are included. The result is an ordered set of (x, y), so two drawings can be
  // compared with == and an empty set means the colour does not occur.
  static PixelSet PixelsOf(uint8_t colour, int x1, int y1, int x2, int y2) {
    PixelSet set;
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x)
        if (VgaPixel(x, y) == colour) set.insert({x, y});
    return set;
  }

  HeadlessHost host;
  TempFolder dir;
};

struct Expect {
  int x, y, colour;
};

void ExpectPixels(const std::vector<Expect>& expected) {
  for (const Expect& e : expected) {
    EXPECT_EQ(VgaPixel(e.x, e.y), e.colour) << "at (" << e.x << ", " << e.y << ")";
  }
}

// The etched rectangle is a dark grey outline with a white one shifted by one pixel right and
// down: (10, 10) to (50, 30), then (11, 11) to (51, 31). Point (51, 10) lies on neither, so it
// keeps the background, as does the unfilled middle.
TEST_F(FramesTest, EtchedRectBevelAndSunkenPanel) {
  DrawEtchedRect(10, 10, 50, 30);
  ExpectPixels({{10, 10, 8},
                {50, 10, 8},
                {10, 30, 8},
                {11, 11, 15},
                {51, 31, 15},
                {51, 10, kBackground},
                {30, 20, kBackground}});

  DrawBevel(60, 10, 100, 30, 14, 4);
  ExpectPixels({{60, 10, 14},
                {80, 10, 14},
                {60, 20, 14},
                {100, 20, 4},
                {80, 30, 4},
                {100, 30, 4},
                {80, 20, kBackground}});

  // In both rings the light edges own the shared corners: the outer dark top ends at x 159 and
  // (160, 10) is white, the inner black top ends at 158 and (159, 11) is light grey. That leaves
  // (112, 12) to (158, 38) for the fill.
  DrawSunkenPanel(110, 10, 160, 40, 3);
  ExpectPixels({
      {110, 10, 8},
      {110, 39, 8},
      {159, 10, 8},  // outer top and left: dark grey
      {160, 10, 15},
      {110, 40, 15},
      {160, 40, 15},  // outer right and bottom: white
      {111, 11, 0},
      {111, 38, 0},
      {158, 11, 0},  // inner top and left: black
      {159, 11, 7},
      {111, 39, 7},
      {159, 39, 7},  // inner right and bottom: light grey
      {112, 12, 3},
      {158, 38, 3},
      {135, 25, 3},  // the fill
  });
}

TEST_F(FramesTest, ButtonFaceEdgesHighlightAndFocus) {
  struct Case {
    int style;
    const char* caption;
    int topLeft, bottomRight;  // corner colours of the edges
    bool secondHighlight, focus;
  };
  // The blank caption " " counts as a caption although it shows nothing, so it separates the rules
  // for having a caption from the caption's own pixels. Only an empty caption in styles 0 and 1
  // brings the second highlight row, and only styles 1 and 2 with a caption bring the focus
  // rectangle. Style 7 shows that another number is drawn like style 0.
  const Case cases[] = {
      {0, "", 15, 0, true, false},   {0, " ", 15, 0, false, false}, {1, "", 15, 0, true, false},
      {1, " ", 15, 0, false, true},  {2, "", 0, 15, false, false},  {2, " ", 0, 15, false, true},
      {7, " ", 15, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("style " + std::to_string(c.style) + ", caption \"" + c.caption + "\"");
    vga.pixels.fill(kBackground);
    DrawButtonFace(static_cast<int16_t>(c.style), 100, 100, 160, 130, false, c.caption);
    EXPECT_EQ(VgaPixel(100, 100), c.topLeft);
    EXPECT_EQ(VgaPixel(160, 130), c.bottomRight);
    EXPECT_EQ(VgaPixel(130, 101), c.secondHighlight ? 15 : (c.style == 2 ? 8 : 7));
    // The focus rectangle lies 3 pixels inside the face: 100 + 3 = 103 and 160 - 3 = 157. Its line
    // is dotted, so the whole row is searched instead of one pixel that might fall in a gap.
    EXPECT_EQ(!PixelsOf(8, 103, 103, 157, 103).empty(), c.focus) << "dotted rectangle's top";
    EXPECT_EQ(!PixelsOf(8, 103, 127, 157, 127).empty(), c.focus) << "dotted rectangle's bottom";
    EXPECT_EQ(VgaPixel(99, 99), kBackground) << "no outline";
  }
  // The outline lies one pixel outside the given rectangle: 200 - 1 = 199 on the left, 260 + 1 =
  // 261 on the right.
  DrawButtonFace(0, 200, 100, 260, 130, true, "");
  ExpectPixels({{199, 99, 0}, {261, 131, 0}, {230, 99, 0}, {199, 115, 0}});
}

// The caption's pixels as the face shows them: a centred caption and, under the character at
// position hotKey (from 1), an underscore written one pixel lower.
PixelSet ExpectedCaption(int centreX, int centreY, const std::string& shown, int hotKey) {
  vga.pixels.fill(kBackground);
  SetColor(0);
  SetTextStyle(DefaultFont, HorizDir, 1);
  SetTextJustify(CenterText, CenterText);
  OutTextXY(centreX, centreY, shown);
  if (hotKey > 0) {
    SetTextJustify(LeftText, CenterText);
    // The underscore starts where the hot key's character does. For "Nuevo" with hotKey 4 at
    // centre 350, the 8-pixel default font gives a width of 40, so left is 330, and the three
    // characters before it put the underscore at 354.
    int left = centreX - TextWidth(shown) / 2;
    OutTextXY(left + TextWidth(shown.substr(0, hotKey - 1)), centreY + 1, "_");
  }
  PixelSet set;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      if (VgaPixel(x, y) == 0) set.insert({x, y});
  return set;
}

TEST_F(FramesTest, CaptionIsCentredWithItsHotKeyUnderlined) {
  struct Case {
    int style;
    int16_t x1, y1, x2, y2;
    const char* caption;
    int centreX, centreY;  // where the caption's reference point must be
    const char* shown;
    int hotKey;
  };
  // The reference point is half the width from the left, rounded down, and one pixel below the
  // middle: for y from 100 to 120 that is 100 + 10 + 1 = 111. hotKey counts in the shown text,
  // after the first "<" has been taken out.
  const Case cases[] = {
      {0, 411, 100, 440, 120, "W", 425, 111, "W", 0},  // half of 29 is 14
      {0, 440, 100, 520, 120, "W", 480, 111, "W", 0},
      {0, 300, 200, 400, 221, "Salir", 350, 211, "Salir", 0},  // 21 / 2 is 10
      {0, 300, 200, 400, 220, "<Nuevo", 350, 211, "Nuevo", 1},
      {0, 300, 200, 400, 220, "Nue<vo", 350, 211, "Nuevo", 4},
      {0, 300, 200, 400, 220, "<<A", 350, 211, "<A", 1},        // only the first "<" marks
      {2, 300, 200, 400, 220, "<Nuevo", 351, 212, "Nuevo", 1},  // pressed: one right, one down
      {1, 300, 200, 400, 220, "A<b<c", 350, 211, "Ab<c", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("caption \"") + c.caption + "\" style " + std::to_string(c.style));
    vga.pixels.fill(kBackground);
    DrawButtonFace(static_cast<int16_t>(c.style), c.x1, c.y1, c.x2, c.y2, false, c.caption);
    // The caption's black pixels inside the edges (the edges themselves are black in part).
    PixelSet drawn = PixelsOf(0, c.x1 + 2, c.y1 + 2, c.x2 - 2, c.y2 - 2);
    // ExpectedCaption floods the same screen, so the face's own pixels have to be collected before
    // this call.
    PixelSet expected = ExpectedCaption(c.centreX, c.centreY, c.shown, c.hotKey);
    // Without this check, two empty sets would compare equal and a missing caption would pass.
    EXPECT_FALSE(drawn.empty());
    EXPECT_EQ(drawn, expected);
  }
}

TEST_F(FramesTest, ButtonFaceLeavesItsSettings) {
  struct Case {
    int style;
    const char* caption;
    int colour, lineStyle;
  };
  // A face with a focus rectangle leaves that rectangle's dark grey and dotted line behind; the
  // others leave black and a solid line.
  const Case cases[] = {
      {0, "Ok", 0, SolidLn}, {1, "", 0, SolidLn}, {1, "Ok", 8, DottedLn}, {2, "Ok", 8, DottedLn}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    // Thick lines, the small font at size 5 and left/top justification all differ from what is
    // expected afterwards, so a routine that did not set them itself would fail.
    SetLineStyle(DottedLn, 0, ThickWidth);
    SetTextStyle(SmallFont, HorizDir, 5);
    SetTextJustify(LeftText, TopText);
    DrawButtonFace(static_cast<int16_t>(c.style), 10, 10, 80, 40, false, c.caption);
    LineSettingsType line;
    GetLineSettings(line);
    FillSettingsType fill;
    GetFillSettings(fill);
    TextSettingsType text;
    GetTextSettings(text);
    EXPECT_EQ(GetColor(), c.colour);
    EXPECT_EQ(line.lineStyle, c.lineStyle);
    EXPECT_EQ(line.thickness, NormWidth);
    EXPECT_EQ(fill.pattern, SolidFill);
    EXPECT_EQ(fill.colour, 7);
    EXPECT_EQ(text.font, DefaultFont);
    EXPECT_EQ(text.charSize, 1);
    EXPECT_EQ(text.horiz, CenterText);
    EXPECT_EQ(text.vert, CenterText);
  }
}

// The title's leftmost white pixel inside the title bar, right of the icon's place.
int TitleLeft(int x1, int y1) {
  // Columns are the outer loop, so the first hit is the leftmost. Starting 4 pixels in skips the
  // window's white highlight, and stopping after 200 columns keeps the scan away from the right
  // end, where the title bar's boxes have white edges.
  for (int x = x1 + 4; x < x1 + 200; ++x)
    for (int y = y1 + 3; y <= y1 + 22; ++y)
      if (VgaPixel(x, y) == 15) return x;
  return -1;
}

TEST_F(FramesTest, TitleIconByItsWidth) {
  // Icons in light green (file index 10) with cyan (file index 6, the transparent colour) in
  // their odd columns, so that only a half-scale drawing of a 32-wide icon is solid.
  auto icon = [](int width) {
    std::string row;
    for (int c = 0; c < width; ++c) row += (width == 32 && c % 2) ? '6' : 'a';
    // The 40-wide icon is only 16 rows high, so its height alone would fit and it is the width
    // that rules it out.
    return std::vector<std::string>(width == 40 ? 16 : width, row);
  };
  WriteBmp(dir.Path() / "i16.ico", 16, icon(16));
  WriteBmp(dir.Path() / "i32.ico", 32, icon(32));
  WriteBmp(dir.Path() / "i40.ico", 40, icon(40));

  DrawWindowFrame(0, 0, 300, 100, false, "Quadrivo");
  // Measured without an icon, this is the base for the cases below, which expect the title 16
  // pixels further right when an icon is drawn. The range check also stops a -1 from TitleLeft
  // being used as the base.
  const int plainLeft = TitleLeft(0, 0);
  ASSERT_GE(plainLeft, 7);
  ASSERT_LE(plainLeft, 10);

  struct Case {
    const char* icon;
    bool drawn;
  };
  // "I32.ICO" names the file written as i32.ico, so the lookup has to ignore case.
  const Case cases[] = {
      {"i16.ico", true}, {"I32.ICO", true}, {"i40.ico", false}, {"absent.ico", false}, {"", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("icon \"") + c.icon + "\"");
    vga.pixels.fill(kBackground);
    windowIconName = c.icon;
    imageScaleX = 100;
    imageScaleY = 100;
    DrawWindowFrame(100, 200, 400, 300, false, "Quadrivo");
    PixelSet green = PixelsOf(10, 0, 0, 639, 479);
    // 256 is 16 by 16 solid pixels. The 32-wide icon reaches it only at half scale, by its even
    // columns; at full size its green columns would give 16 * 32 = 512.
    EXPECT_EQ(green.size(), c.drawn ? 256u : 0u);
    if (c.drawn) {
      EXPECT_TRUE(green.count({104, 205}));
      EXPECT_TRUE(green.count({119, 220}));
    }
    EXPECT_EQ(TitleLeft(100, 200) - 100, plainLeft + (c.drawn ? 16 : 0));
    // The 32-wide icon is drawn at half scale, yet the global scale must read 100 again
    // afterwards, or later images would shrink too.
    EXPECT_EQ(imageScaleX, 100);
    EXPECT_EQ(imageScaleY, 100);
  }
}

TEST_F(FramesTest, MainWindowGeometry) {
  // Unlike the fixture's 8, colour 3 can be told apart from the panel's dark grey edge, so the
  // edge at (5, 48) and the fill at (7, 50) are checked separately.
  panelColour = 3;
  DrawWindow(0, 0, 639, 479, true, true, "Quadrivo");
  ExpectPixels({
      {0, 0, 7},     {0, 478, 7},    {638, 0, 7},    {1, 1, 15},     {639, 479, 0},
      {638, 478, 8},                                                                // face
      {3, 3, 1},     {636, 22, 1},   {1, 10, 15},    {2, 10, 7},     {300, 23, 7},  // title bar
      {599, 6, 15},  {615, 20, 0},   {604, 16, 0},   {609, 17, 0},   {604, 15, 7},  // minimise
      {618, 6, 15},  {634, 20, 0},   {623, 10, 0},   {630, 16, 0},   {627, 13, 0},  // close box
      {5, 48, 8},    {634, 453, 15}, {7, 50, 3},     {632, 451, 3},  {300, 47, 7},  // panel
      {5, 457, 8},   {634, 457, 8},  {634, 474, 15}, {100, 474, 15}, {5, 474, 8},
      {300, 465, 7},  // status bar
  });
  EXPECT_EQ(GetColor(), 8);
}

TEST_F(FramesTest, WindowPanelAroundToolStripAndStatusBar) {
  struct Case {
    bool statusBar, toolStrip;
    int top, bottom, colourAfter;
  };
  // The tool strip moves the panel's top down by 20 rows, from 28 to 48, and the status bar moves
  // its bottom up by 21, from 294 to 273. The colour left behind depends on the status bar alone.
  const Case cases[] = {{true, true, 48, 273, 8},
                        {false, true, 48, 294, 0},
                        {true, false, 28, 273, 8},
                        {false, false, 28, 294, 0}};
  panelColour = 4;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.statusBar) + std::to_string(c.toolStrip));
    vga.pixels.fill(kBackground);
    DrawWindow(100, 0, 400, 299, c.statusBar, c.toolStrip, "");
    ExpectPixels({{105, c.top, 8},
                  {105, c.top - 1, 7},
                  {395, c.bottom, 15},
                  {107, c.top + 2, 4},
                  {393, c.bottom - 2, 4}});
    // Row 277 is 22 above the window's bottom at 299. Without a status bar the panel reaches down
    // over it, so its fill shows there instead.
    EXPECT_EQ(VgaPixel(250, 277), c.statusBar ? 8 : 4) << "status bar's top edge";
    EXPECT_EQ(GetColor(), c.colourAfter);
  }
  vga.pixels.fill(kBackground);
  // With the fifth argument true the frame draws a panel of its own, 4 pixels in from the left,
  // right and bottom and 25 down from the top: 400 - 4 = 396 and 299 - 4 = 295.
  DrawWindowFrame(100, 0, 400, 299, true, "");
  ExpectPixels({{104, 25, 8}, {396, 295, 15}, {106, 27, 4}});
  EXPECT_EQ(GetColor(), 7);
}

}  // namespace
