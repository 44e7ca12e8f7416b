// The settings: their defaults, the inquiries whose answers restore them, GraphResult.
#include "tests/graphics/graphics_fixture.h"
#include "toolbar/graphics_state.h"

namespace {

using Settings = GraphicsTest;

// The tick routine's own save and restore, which these inquiries must serve exactly.
using AllSettings = GraphicsState;

AllSettings ReadAll() {
  AllSettings s;
  SaveGraphicsState(s);
  return s;
}

void RestoreAll(const AllSettings& s) { RestoreGraphicsState(s); }

// Compares field by field with non-fatal checks, so one run reports every setting that differs.
void ExpectSame(const AllSettings& a, const AllSettings& b) {
  EXPECT_EQ(a.colour, b.colour);
  EXPECT_EQ(a.line.lineStyle, b.line.lineStyle);
  EXPECT_EQ(a.line.pattern, b.line.pattern);
  EXPECT_EQ(a.line.thickness, b.line.thickness);
  EXPECT_EQ(a.fill.pattern, b.fill.pattern);
  EXPECT_EQ(a.fill.colour, b.fill.colour);
  EXPECT_EQ(a.text.font, b.text.font);
  EXPECT_EQ(a.text.direction, b.text.direction);
  EXPECT_EQ(a.text.charSize, b.text.charSize);
  EXPECT_EQ(a.text.horiz, b.text.horiz);
  EXPECT_EQ(a.text.vert, b.text.vert);
  EXPECT_EQ(a.view.x1, b.view.x1);
  EXPECT_EQ(a.view.y1, b.view.y1);
  EXPECT_EQ(a.view.x2, b.view.x2);
  EXPECT_EQ(a.view.y2, b.view.y2);
  EXPECT_EQ(a.view.clip, b.view.clip);
}

const AllSettings kDefaults = {.text = {DefaultFont, HorizDir, 1, LeftText, TopText},
                               .line = {SolidLn, 0xFFFF, NormWidth},
                               .fill = {SolidFill, 15},
                               .view = {0, 0, 639, 479, true},
                               .colour = 15};

TEST_F(Settings, InitGraphStartsFromTheDefaults) {
  ExpectSame(ReadAll(), kDefaults);
  EXPECT_EQ(GetMaxX(), 639);
  EXPECT_EQ(GetMaxY(), 479);
  EXPECT_EQ(GetMaxColor(), 15);
}

TEST_F(Settings, WhatTheInquiriesReturnRestoresTheStateExactly) {
  const AllSettings changed = {.text = {SmallFont, HorizDir, 6, CenterText, 1},
                               .line = {DottedLn, 0xCCCC, 0},
                               .fill = {SolidFill, 14},
                               .view = {10, 20, 300, 200, false},
                               .colour = 8};
  RestoreAll(changed);
  ASSERT_EQ(GraphResult(), grOk);
  const AllSettings saved = ReadAll();
  ExpectSame(saved, changed);
  RestoreAll(kDefaults);
  ExpectSame(ReadAll(), kDefaults);
  RestoreAll(saved);
  ExpectSame(ReadAll(), changed);
  // The restored settings also draw alike: the viewport offset and the dotted pattern.
  ClearScreen();
  Line(0, 0, 7, 0);
  EXPECT_EQ(CountColour(10, 20, 17, 20, 8), 4);
}

TEST_F(Settings, ARefusedSettingChangesNothingAndGraphResultTellsOnce) {
  const AllSettings before = ReadAll();
  SetViewPort(0, 0, 640, 479, true);  // past the screen
  // Only the sign is checked, so the test does not depend on which error code is given. Reading
  // after each refused call also clears the error, so the next check cannot pass on an old one.
  EXPECT_LT(GraphResult(), 0);
  EXPECT_EQ(GraphResult(), grOk);    // reading it reset it
  SetViewPort(50, 0, 40, 10, true);  // corners the wrong way round
  EXPECT_LT(GraphResult(), 0);
  SetTextJustify(3, 0);
  EXPECT_LT(GraphResult(), 0);
  SetLineStyle(9, 0, 1);
  EXPECT_LT(GraphResult(), 0);
  // The colour 3 is within range, but a refused pattern must not let it through; the final
  // comparison still expects the old fill colour.
  SetFillStyle(7, 3);
  EXPECT_LT(GraphResult(), 0);
  // One comparison at the end covers all the refused calls, since a partial change by any of them
  // would remain.
  ExpectSame(ReadAll(), before);
}

TEST_F(Settings, ResetGraphGoesBackToTheStateBeforeInitGraph) {
  SetColor(3);
  SetViewPort(5, 5, 50, 50, false);
  SetTextStyle(SmallFont, HorizDir, 4);
  // Nothing reads GraphResult between this call and ResetGraph, so the grOk expected below shows
  // that the reset itself drops the error.
  SetViewPort(700, 0, 0, 0, true);  // leaves an error pending
  ResetGraph();
  // The refused viewport left the earlier one in force, so this also shows that colour, viewport
  // and text style are really reset.
  ExpectSame(ReadAll(), kDefaults);
  EXPECT_EQ(GraphResult(), grOk);
  // The small font went with it: without InitGraph it is not loaded.
  SetTextStyle(SmallFont, HorizDir, 4);
  EXPECT_EQ(GraphResult(), grFontNotFound);
}

}  // namespace
