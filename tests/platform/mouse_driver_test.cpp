#include "platform/pc/mouse_driver.h"

#include <gtest/gtest.h>

#include "platform/pc/vga.h"
#include "tests/platform/fake_host.h"

namespace {

Registers Mouse(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0,
                void* esdx = nullptr) {
  Registers r;
  r.ax = ax;
  r.bx = bx;
  r.cx = cx;
  r.dx = dx;
  r.esdx = esdx;
  MouseInterrupt(r);
  return r;
}

class MouseDriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetMachine(host, MachineOptions{});
    Registers mode;
    mode.ax = 0x0012;
    VideoInterrupt(mode);
    Mouse(0);  // the driver takes the graphics mode's range at its reset
  }
  void Click(int button) {
    MouseButtonChanged(button, true);
    MouseButtonChanged(button, false);
  }
  FakeHost host;
};

TEST_F(MouseDriverTest, ResetAnswersHidesCentresAndClearsForTheMode) {
  Mouse(1);
  Mouse(7, 0, 100, 200);
  MousePointerMoved(150, 10);
  Click(0);
  const uint8_t shape[64] = {};
  Mouse(9, 3, 4, 0, const_cast<uint8_t*>(shape));

  const Registers r = Mouse(0);
  EXPECT_EQ(r.ax, 0xFFFF);
  EXPECT_EQ(r.bx, 2);
  EXPECT_EQ(mouseDriver.hideCounter, -1);
  EXPECT_FALSE(MousePointerShown());
  EXPECT_EQ(mouseDriver.x, 320);
  EXPECT_EQ(mouseDriver.y, 240);
  EXPECT_EQ(mouseDriver.maxX, 639);
  EXPECT_EQ(mouseDriver.maxY, 479);
  EXPECT_EQ(Mouse(5, 0).bx, 0);
  EXPECT_EQ(mouseDriver.screenMask[0], 0x3FFF);  // the arrow again
  EXPECT_EQ(mouseDriver.cursorMask[8], 0x7F80);
  EXPECT_EQ(mouseDriver.hotX, 0);

  Registers text;
  text.ax = 0x0003;
  VideoInterrupt(text);
  Mouse(0);
  EXPECT_EQ(mouseDriver.maxY, 199);
  EXPECT_EQ(mouseDriver.y, 100);
}

TEST_F(MouseDriverTest, HideCounterNeverBanksShows) {
  Mouse(1);
  Mouse(1);
  EXPECT_EQ(mouseDriver.hideCounter, 0);
  Mouse(2);
  Mouse(2);
  Mouse(1);
  EXPECT_FALSE(MousePointerShown());  // two hides need two shows
  Mouse(1);
  EXPECT_TRUE(MousePointerShown());
}

TEST_F(MouseDriverTest, PositionButtonsAndPressCounts) {
  MousePointerMoved(100, 50);
  MouseButtonChanged(0, true);
  MouseButtonChanged(1, true);
  Registers r = Mouse(3);
  EXPECT_EQ(r.bx, 3);
  EXPECT_EQ(r.cx, 100);
  EXPECT_EQ(r.dx, 50);
  MouseButtonChanged(0, false);
  MouseButtonChanged(1, false);

  // Each query clears only its own button's count: both presses are there to be found.
  r = Mouse(5, 0);
  EXPECT_EQ(r.bx, 1);
  EXPECT_EQ(r.cx, 100);
  EXPECT_EQ(Mouse(5, 1).bx, 1);
  EXPECT_EQ(Mouse(5, 0).bx, 0);

  Click(0);
  Click(0);
  MouseButtonChanged(0, true);
  MouseButtonChanged(0, true);  // a repeated report of the same state is no new press
  EXPECT_EQ(Mouse(5, 0).bx, 3);
  EXPECT_EQ(Mouse(5, 0).bx, 0);
  EXPECT_EQ(Mouse(5, 7).bx, 0);  // no such button
}

// A host hands over a move and a click together. Whatever poll takes them in, a press is
// never reported for the position read before it arrived: the press query takes no input.
TEST_F(MouseDriverTest, AClickArrivingWithAMoveIsSeenAfterThePositionReading) {
  MousePointerMoved(100, 100);
  Registers r = Mouse(3);
  EXPECT_EQ(r.cx, 100);
  host.At(host.now_ms, [this] {
    MousePointerMoved(300, 200);
    Click(0);
  });
  EXPECT_EQ(Mouse(5, 0).bx, 0) << "the click is not counted at (100, 100)";
  r = Mouse(3);
  EXPECT_EQ(r.cx, 300);
  EXPECT_EQ(r.dx, 200);
  EXPECT_EQ(Mouse(5, 0).bx, 1);
}

TEST_F(MouseDriverTest, RangesClampThePointer) {
  MousePointerMoved(600, 400);
  Mouse(7, 0, 500, 100);  // given backwards
  Mouse(8, 0, 200, 300);
  EXPECT_EQ(mouseDriver.minX, 100);
  EXPECT_EQ(mouseDriver.maxX, 500);
  EXPECT_EQ(Mouse(3).cx, 500);
  EXPECT_EQ(Mouse(3).dx, 300);
  MousePointerMoved(-20, 1000);
  EXPECT_EQ(Mouse(3).cx, 100);
  EXPECT_EQ(Mouse(3).dx, 300);
  MousePointerMoved(250, 250);
  EXPECT_EQ(Mouse(3).cx, 250);
}

TEST_F(MouseDriverTest, PointerMasksLoadLowByteFirstAndCompose) {
  uint8_t shape[64] = {};
  // Row 0: screen mask 0x00FF (left half black or white), cursor mask 0x0F0F.
  shape[0] = 0xFF;
  shape[1] = 0x00;
  shape[32] = 0x0F;
  shape[33] = 0x0F;
  shape[62] = 0x34;  // cursor mask row 15 = 0x1234
  shape[63] = 0x12;
  Mouse(9, 4, 0xFFFF, 0, shape);
  EXPECT_EQ(mouseDriver.screenMask[0], 0x00FF);
  EXPECT_EQ(mouseDriver.cursorMask[0], 0x0F0F);
  EXPECT_EQ(mouseDriver.cursorMask[15], 0x1234);
  EXPECT_EQ(mouseDriver.hotX, 4);
  EXPECT_EQ(mouseDriver.hotY, -1);

  const uint8_t screen = 0x06;
  EXPECT_EQ(ComposePointerPixel(screen, 0, 0), 0x00);   // masks 0/0: black
  EXPECT_EQ(ComposePointerPixel(screen, 0, 4), 0x0F);   // 0/1: white
  EXPECT_EQ(ComposePointerPixel(screen, 0, 8), 0x06);   // 1/0: the screen
  EXPECT_EQ(ComposePointerPixel(screen, 0, 12), 0x09);  // 1/1: the screen inverted
  EXPECT_EQ(ComposePointerPixel(screen, 16, 0), 0x06);  // outside the 16 x 16 pointer
}

TEST_F(MouseDriverTest, RepeatedQueriesAndTheSameShapeAreQuiet) {
  Mouse(1);
  std::array<uint8_t, 64> same{};
  for (int row = 0; row < 16; ++row) {
    same[2 * row] = Low(mouseDriver.screenMask[row]);
    same[2 * row + 1] = High(mouseDriver.screenMask[row]);
    same[32 + 2 * row] = Low(mouseDriver.cursorMask[row]);
    same[33 + 2 * row] = High(mouseDriver.cursorMask[row]);
  }
  // A loop that reads the mouse and sets the pointer it already has lets the host sleep: with
  // no tick handler and no input to come, the host is asked to wait for ever.
  auto pass = [&] {
    Mouse(3);
    Mouse(5, 0);
    Mouse(9, 0, 0, 0, same.data());
    Mouse(1);
  };
  EXPECT_THROW(for (int i = 0; i < kQuietPollsBeforeWait; ++i) pass(), NoMoreInput);
  ASSERT_EQ(host.inputWaits.size(), 1u);
  EXPECT_TRUE(std::isinf(host.inputWaits[0]));
}

}  // namespace
