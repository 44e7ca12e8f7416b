/*
 * Checks the video state behind the BIOS calls: palette registers, DAC entries, pixels, and what
 * the host is told of them. Requests go in as register sets through VideoInterrupt, and the
 * results are read from the global vga state or from the fake host's records. A pixel's colour
 * index passes through a palette register to a DAC entry, and the six-bit components there are
 * widened to eight bits for display.
 */
#include "platform/pc/vga.h"

#include <gtest/gtest.h>

#include "platform/pc/keyboard.h"
#include "tests/platform/fake_host.h"

namespace {

class VgaTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetMachine(host, MachineOptions{}); }
  void SetMode(uint8_t mode) {
    Registers r;
    r.ax = mode;  // AH 00h
    VideoInterrupt(r);
  }
  FakeHost host;
};

// The top two bits are repeated at the bottom so that 63 reaches 255: 21 gives 21 * 4 + 21 / 16 =
// 85, where a plain shift would stop at 84.
TEST(ExpandComponent, SpreadsSixBitsOverEight) {
  const struct {
    uint8_t v6, v8;
  } cases[] = {{0, 0}, {1, 4}, {16, 65}, {21, 85}, {32, 130}, {42, 170}, {48, 195}, {63, 255}};
  for (const auto& c : cases) EXPECT_EQ(ExpandComponent(c.v6), c.v8) << int(c.v6);
}

TEST_F(VgaTest, GraphicsModeHasTheStandardPaletteAndDefaultColours) {
  SetMode(0x12);
  EXPECT_EQ(vga.mode, 0x12);
  const std::array<uint8_t, 16> registers = {0,  1,  2,  3,  4,  5,  20, 7,
                                             56, 57, 58, 59, 60, 61, 62, 63};
  EXPECT_EQ(vga.paletteRegisters, registers);
  const struct {
    int entry;
    uint8_t r, g, b;
  } colours[] = {{0, 0, 0, 0},     {1, 0, 0, 42},    {4, 42, 0, 0},    {7, 42, 42, 42},
                 {20, 42, 21, 0},  {56, 21, 21, 21}, {57, 21, 21, 63}, {62, 63, 63, 21},
                 {63, 63, 63, 63}, {9, 0, 0, 63},    {64, 0, 0, 0},    {255, 0, 0, 0}};
  // These are DAC entry numbers, not colour indexes: brown is entry 20 because palette register 6
  // holds 20.
  for (const auto& c : colours) {
    const DacEntry& d = vga.dac[c.entry];
    EXPECT_EQ(d.red, c.r) << c.entry;
    EXPECT_EQ(d.green, c.g) << c.entry;
    EXPECT_EQ(d.blue, c.b) << c.entry;
  }
  // Colour 6 goes through register 6 to entry 20, whose 42, 21, 0 widen to AA, 55, 00.
  EXPECT_EQ(VgaColourRgb(6), 0xAA5500u);
  EXPECT_EQ(VgaColourRgb(15), 0xFFFFFFu);
}

TEST_F(VgaTest, ModeSetRestoresColoursClearsScreenAndTellsTheHost) {
  SetMode(0x12);
  Registers set;
  set.ax = 0x1010;
  set.bx = 20;
  set.dx = 0x3F00;  // red 63
  set.cx = 0x0102;  // green 1, blue 2
  VideoInterrupt(set);
  EXPECT_EQ(vga.dac[20].red, 63);
  EXPECT_EQ(vga.dac[20].blue, 2);
  VgaSetPixel(10, 10, 14);
  SetMode(0x03);
  EXPECT_EQ(vga.dac[20].red, 42);
  EXPECT_EQ(VgaPixel(10, 10), 0);
  EXPECT_EQ(host.modes, (std::vector<uint8_t>{0x12, 0x03}));

  SetMode(0x13);  // not offered: nothing changes
  EXPECT_EQ(vga.mode, 0x03);
  EXPECT_EQ(host.modes.size(), 2u);
}

TEST_F(VgaTest, PaletteRegisterAndDacBlocks) {
  SetMode(0x12);
  Registers read;
  read.ax = 0x1007;
  read.bx = 6;
  VideoInterrupt(read);
  EXPECT_EQ(High(read.bx), 20);

  // A block written and read back; one that runs past entry 255 is cut there.
  std::array<uint8_t, 30> table{};
  for (int i = 0; i < 30; ++i) table[i] = static_cast<uint8_t>(i + 30);
  Registers write;
  write.ax = 0x1012;
  // Ten entries from 250 would end at 259, so only the six up to 255 are stored. Byte i holds i +
  // 30, and the blue of entry 255 is byte 5 * 3 + 2 = 17, which gives 47.
  write.bx = 250;
  write.cx = 10;
  write.esdx = table.data();
  VideoInterrupt(write);
  EXPECT_EQ(vga.dac[250].red, 30);
  EXPECT_EQ(vga.dac[255].blue, 47);

  std::array<uint8_t, 40> back;
  // The filler shows where writing stops: six entries of three bytes fill 18, and byte 18 must
  // keep its 0xEE.
  back.fill(0xEE);
  Registers get;
  get.ax = 0x1017;
  get.bx = 250;
  get.cx = 10;
  get.esdx = back.data();
  VideoInterrupt(get);
  EXPECT_TRUE(std::equal(back.begin(), back.begin() + 18, table.begin()));
  EXPECT_EQ(back[18], 0xEE);  // entries beyond 255 are neither read nor written
}

TEST_F(VgaTest, ScreenChangedOncePerHandOverAndOnlyForRealChanges) {
  SetMode(0x12);
  EXPECT_EQ(host.screenChanges, 1);
  VgaSetPixel(1, 1, 3);  // the host has not had control since it heard of the mode set
  EXPECT_EQ(host.screenChanges, 1);
  // Polling for a key gives the host control, which arms the next announcement; the hundred pixels
  // that follow then cause just one.
  KeyWaiting();
  const int before = host.screenChanges;
  for (int x = 0; x < 100; ++x) VgaSetPixel(x, 0, 9);
  EXPECT_EQ(host.screenChanges, before + 1);
  KeyWaiting();  // the host has had control: the next change is announced again
  const uint64_t generation = vga.generation;
  VgaSetPixel(0, 0, 9);    // already that colour
  VgaSetPixel(700, 0, 9);  // off the screen
  EXPECT_EQ(vga.generation, generation);
  EXPECT_EQ(host.screenChanges, before + 1);
  // 0x1C keeps only its low four bits, 0x0C.
  VgaSetPixel(639, 479, 0x1C);  // only the colour index's four bits are stored
  EXPECT_EQ(VgaPixel(639, 479), 0x0C);
  EXPECT_EQ(host.screenChanges, before + 2);
}

}  // namespace
