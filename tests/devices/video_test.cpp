// The start-up palette, the DAC entries that colours 6 and 7 write, the fade to black read off
// the DAC at every step, the text mode and the keyboard flags.
#include "devices/video.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "devices/mouse.h"
#include "hosts/headless/headless_host.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/machine.h"
#include "platform/pc/mouse_driver.h"
#include "platform/pc/timer.h"
#include "platform/pc/vga.h"

namespace {

using Dac = std::array<DacEntry, 256>;

bool Same(const Dac& a, const Dac& b) {
  for (int i = 0; i < 256; ++i) {
    if (a[i].red != b[i].red || a[i].green != b[i].green || a[i].blue != b[i].blue) return false;
  }
  return true;
}

// A headless host that notes the DAC whenever the program waits, as a player would see it
// during the wait; consecutive equal notes are one.
class DacWatchHost : public HeadlessHost {
 public:
  void WaitUntil(double time_ms) override {
    // Only a change against the last note is stored, so seenAt holds the time at which the first
    // wait with these colours began. A fade step that altered no component would leave no note.
    if (seen.empty() || !Same(seen.back(), vga.dac)) {
      seen.push_back(vga.dac);
      seenAt.push_back(NowMs());
    }
    HeadlessHost::WaitUntil(time_ms);
  }
  std::vector<Dac> seen;
  std::vector<double> seenAt;
};

class VideoTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetMachine(host, MachineOptions{});
    SetVideoMode(0x12);
  }
  DacWatchHost host;
};

TEST_F(VideoTest, StartPaletteGivesEachColourItsComponents) {
  SetStartPalette();
  const int expected[16][3] = {
      {0, 0, 0},   {0, 0, 32},   {0, 32, 0},   {0, 32, 32},  {32, 0, 0}, {32, 0, 32},
      {32, 32, 0}, {48, 48, 48}, {32, 32, 32}, {0, 0, 63},   {0, 63, 0}, {0, 63, 63},
      {63, 0, 0},  {63, 0, 63},  {63, 63, 0},  {63, 63, 63},
  };
  // A colour number leads through its palette register to a DAC entry, and only there to
  // components. Colour 6 uses entry 20 and colours 8 to 15 use 56 to 63, so colour 9 is read from
  // entry 57.
  const int entries[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
  for (int colour = 0; colour < 16; ++colour) {
    SCOPED_TRACE(colour);
    ASSERT_EQ(vga.paletteRegisters[colour], entries[colour]);
    const DacEntry& e = vga.dac[entries[colour]];
    EXPECT_EQ(e.red, expected[colour][0]);
    EXPECT_EQ(e.green, expected[colour][1]);
    EXPECT_EQ(e.blue, expected[colour][2]);
  }
}

TEST_F(VideoTest, ColourSixFollowsItsPaletteRegisterColourSevenDoesNot) {
  EXPECT_EQ(ReadPaletteRegister(6), 20);
  EXPECT_EQ(ReadPaletteRegister(9), 57);
  // Registers are moved off their usual entries to show which path each write takes: 6 lands in
  // entry 30 and 12 in entry 50, while 7 goes to entry 7 and leaves entry 40 alone.
  vga.paletteRegisters[6] = 30;
  vga.paletteRegisters[7] = 40;
  vga.paletteRegisters[12] = 50;
  const DacEntry entry40 = vga.dac[40];
  SetDacColour(6, 1, 2, 3);
  SetDacColour(7, 4, 5, 6);
  SetDacColour(12, 7, 8, 9);
  EXPECT_EQ(vga.dac[30].red, 1);
  EXPECT_EQ(vga.dac[30].green, 2);
  EXPECT_EQ(vga.dac[30].blue, 3);
  EXPECT_EQ(vga.dac[7].red, 4);
  EXPECT_EQ(vga.dac[7].blue, 6);
  EXPECT_EQ(vga.dac[40].red, entry40.red);
  EXPECT_EQ(vga.dac[50].green, 8);
}

TEST_F(VideoTest, SetDacBlockLeavesItsTableAndOtherEntriesAlone) {
  uint8_t table[6] = {1, 2, 3, 4, 5, 6};
  const DacEntry before = vga.dac[12];
  // Two entries of three bytes each: 1, 2, 3 go to entry 10 and 4, 5, 6 to entry 11. Entry 12 is
  // the first one past the block.
  SetDacBlock(table, 10, 2);
  EXPECT_EQ(vga.dac[10].red, 1);
  EXPECT_EQ(vga.dac[11].blue, 6);
  EXPECT_EQ(vga.dac[12].red, before.red);
  EXPECT_EQ(table[0], 1);
}

TEST_F(VideoTest, FadeOutStepsEveryComponentDownThenWritesBlack) {
  for (const uint16_t steps : std::initializer_list<uint16_t>{20, 1, 7}) {
    SCOPED_TRACE(steps);
    ResetMachine(host, MachineOptions{});
    SetVideoMode(0x12);
    SetStartPalette();
    vga.dac[100] = DacEntry{5, 19, 40};  // below 20: kept until the final black
    const Dac start = vga.dac;
    host.seen.clear();
    host.seenAt.clear();
    const double began = NowMs();

    FadeOut(steps, 15);

    // One note for each step, since no wait follows the final black. The loop below indexes the
    // notes by step and needs this count.
    ASSERT_EQ(host.seen.size(), steps);
    for (int s = 1; s <= steps; ++s) {
      SCOPED_TRACE(s);
      const Dac& dac = host.seen[s - 1];
      for (int i = 0; i < 256; ++i) {
        const uint8_t components[3][2] = {{start[i].red, dac[i].red},
                                          {start[i].green, dac[i].green},
                                          {start[i].blue, dac[i].blue}};
        for (const auto& c : components) {
          // The amount for each step is an integer quotient of the starting value, not of the
          // current one. With 20 steps, 63 loses 3 each time and stands at 48 after step 5, while
          // 19 loses 0 and stays.
          ASSERT_EQ(c[1], c[0] - s * (c[0] / steps)) << "entry " << i;
        }
      }
      // A step is written before its wait, so step 1 is seen at 0 ms and step 3 at 30 ms.
      EXPECT_NEAR(host.seenAt[s - 1] - began, 15.0 * (s - 1), 1.0);
    }
    for (const DacEntry& e : vga.dac) { ASSERT_EQ(e.red | e.green | e.blue, 0); }
    EXPECT_NEAR(NowMs() - began, 15.0 * steps, 1.0);
  }
}

TEST_F(VideoTest, TwentyStepsLeaveTheStartPaletteRemaindersUntilBlack) {
  SetStartPalette();
  FadeOut(20, 15);
  const Dac& last = host.seen.back();
  EXPECT_EQ(last[63].red, 3);    // 63 falls by 3
  EXPECT_EQ(last[7].green, 8);   // 48 by 2
  EXPECT_EQ(last[56].blue, 12);  // 32 by 1
  EXPECT_EQ(vga.dac[63].red, 0);
}

// Zero steps would divide by zero: the fade goes straight to black without waiting.
TEST_F(VideoTest, ZeroStepsGoStraightToBlack) {
  SetStartPalette();
  const double began = NowMs();
  FadeOut(0, 15);
  // The host notes the first wait whatever the colours are, so an empty list proves that there was
  // none.
  EXPECT_TRUE(host.seen.empty());
  EXPECT_EQ(NowMs(), began);
  for (const DacEntry& e : vga.dac) { ASSERT_EQ(e.red | e.green | e.blue, 0); }
}

TEST_F(VideoTest, TextModeBringsBackTheStandardColours) {
  SetStartPalette();
  // One step without delay leaves the whole DAC black, so the non-zero components below can only
  // come from the mode change.
  FadeOut(1, 0);
  SetVideoMode(3);
  EXPECT_EQ(vga.mode, 3);
  EXPECT_GT(vga.dac[7].red, 0);
  EXPECT_GT(vga.dac[63].green, 0);
}

TEST(KeyboardFlags, InvertingBitFiveTogglesNumLock) {
  for (bool numLockOn : {true, false}) {
    HeadlessHost host;
    MachineOptions options;
    options.numLockOn = numLockOn;
    ResetMachine(host, options);
    const uint8_t old = ReadKeyboardFlags();
    ASSERT_EQ((old & kNumLockFlag) != 0, numLockOn);
    SetKeyboardFlags(old ^ kNumLockFlag);
    EXPECT_EQ(ReadKeyboardFlags(), old ^ kNumLockFlag);
    // The keypad follows: digits only while Num Lock is on.
    KeyWentDown(HostKey{scan::Up, true, '8', false});
    ASSERT_TRUE(KeyWaiting());
    // numLockOn is the state before the flag was inverted: a pass that began with it on now reads
    // 0 for the arrow key, and the other pass reads the digit.
    EXPECT_EQ(ReadKeyCode(), numLockOn ? 0 : '8');
    SetKeyboardFlags(ReadKeyboardFlags() | kNumLockFlag);
    EXPECT_NE(ReadKeyboardFlags() & kNumLockFlag, 0);
  }
}

TEST(VideoStart, ResetsTheMouse) {
  HeadlessHost host;
  ResetMachine(host, MachineOptions{});
  // The pointer has to be showing first, or finding it hidden after VideoStart would prove
  // nothing.
  SetPointerVisible(true);
  ASSERT_TRUE(MousePointerShown());
  VideoStart();
  EXPECT_FALSE(MousePointerShown());
}

}  // namespace
