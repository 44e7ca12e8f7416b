// The mouse services against the virtual PC's driver: positions and limits in text cells and
// pixels, press counts, the hide counter, and the pointer shapes as the driver receives them.
#include "devices/mouse.h"

#include <gtest/gtest.h>

#include "hosts/headless/headless_host.h"
#include "platform/pc/machine.h"
#include "platform/pc/mouse_driver.h"

namespace {

class MouseTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetMachine(host, MachineOptions{});
    MouseStart();
    MouseReset();
  }
  void TearDown() override { mouseTextMode = false; }

  void Click(int button) {
    MouseButtonChanged(button, true);
    MouseButtonChanged(button, false);
  }

  HeadlessHost host;
};

TEST_F(MouseTest, TextModeCountsCellsFromOne) {
  ASSERT_TRUE(mouseTextMode);
  struct Case {
    int x, y;
    uint16_t column, row;
  };
  for (const Case& c :
       {Case{0, 0, 1, 1}, Case{7, 8, 1, 2}, Case{639, 199, 80, 25}, Case{320, 100, 41, 13}}) {
    MousePointerMoved(c.x, c.y);
    ReadMouse();
    EXPECT_EQ(MouseState.mouseX, c.column) << c.x;
    EXPECT_EQ(MouseState.mouseY, c.row) << c.y;
  }
  SetMouseRange(1, 1, 80, 25);
  EXPECT_EQ(mouseDriver.minX, 7);
  EXPECT_EQ(mouseDriver.maxX, 639);
  EXPECT_EQ(mouseDriver.minY, 7);
  EXPECT_EQ(mouseDriver.maxY, 199);
}

TEST_F(MouseTest, GraphicsModePassesPixelsThrough) {
  mouseTextMode = false;
  SetMouseRange(10, 20, 600, 400);
  EXPECT_EQ(mouseDriver.minX, 10);
  EXPECT_EQ(mouseDriver.maxX, 600);
  EXPECT_EQ(mouseDriver.minY, 20);
  EXPECT_EQ(mouseDriver.maxY, 400);
  MousePointerMoved(123, 345);
  MouseButtonChanged(1, true);
  ReadMouse();
  EXPECT_EQ(MouseState.mouseX, 123);
  EXPECT_EQ(MouseState.mouseY, 345);
  EXPECT_EQ(MouseState.mouseButtons, 2);
  MousePointerMoved(5, 479);  // clamped to the range by the driver
  MouseButtonChanged(0, true);
  ReadMouse();
  EXPECT_EQ(MouseState.mouseX, 10);
  EXPECT_EQ(MouseState.mouseY, 400);
  EXPECT_EQ(MouseState.mouseButtons, 3);
}

TEST_F(MouseTest, PressesAreReportedOnceEachButtonLeftFirst) {
  EXPECT_FALSE(MousePressed());
  // Left and right both pressed: the right press stays counted for the next question.
  Click(0);
  Click(1);
  EXPECT_TRUE(MousePressed());
  EXPECT_TRUE(MousePressed());
  EXPECT_FALSE(MousePressed());
  // Several presses of one button between two questions make one answer.
  Click(0);
  Click(0);
  Click(0);
  EXPECT_TRUE(MousePressed());
  EXPECT_FALSE(MousePressed());
  Click(2);  // the middle button is never asked
  EXPECT_FALSE(MousePressed());
}

TEST_F(MouseTest, HidesAndShowsComeInPairs) {
  EXPECT_FALSE(MousePointerShown());  // a reset leaves the pointer hidden
  SetPointerVisible(true);
  EXPECT_TRUE(MousePointerShown());
  SetPointerVisible(false);
  SetPointerVisible(false);
  SetPointerVisible(true);
  EXPECT_FALSE(MousePointerShown());
  SetPointerVisible(true);
  EXPECT_TRUE(MousePointerShown());
  MouseReset();
  EXPECT_FALSE(MousePointerShown());
}

TEST_F(MouseTest, ShapesReachTheDriverUnchanged) {
  for (const CursorShape* shape : {&ArrowCursor, &HandCursor, &HourglassCursor}) {
    SetPointerShape(*shape);
    EXPECT_EQ(mouseDriver.screenMask, shape->screenMask);
    EXPECT_EQ(mouseDriver.cursorMask, shape->cursorMask);
    EXPECT_EQ(mouseDriver.hotX, shape->hotX);
    EXPECT_EQ(mouseDriver.hotY, shape->hotY);
  }
}

// Each shape's hot spot is a pixel of the shape itself (black or white), not the screen
// showing through, and the shapes have the hot spots their uses need.
TEST(CursorShapes, HotSpotsLieOnTheShape) {
  struct Case {
    const CursorShape* shape;
    int hotX, hotY;
  };
  for (const Case& c :
       {Case{&ArrowCursor, 0, 0}, Case{&HandCursor, 4, 0}, Case{&HourglassCursor, 8, 8}}) {
    EXPECT_EQ(c.shape->hotX, c.hotX);
    EXPECT_EQ(c.shape->hotY, c.hotY);
    const uint16_t bit = static_cast<uint16_t>(0x8000 >> c.hotX);
    EXPECT_EQ(c.shape->screenMask[c.hotY] & bit, 0);
  }
}

}  // namespace
