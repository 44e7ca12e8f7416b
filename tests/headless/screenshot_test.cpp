// Screenshots: colours through the palette registers and the DAC, the pointer composed over
// the screen, and PNG files that read back pixel for pixel.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>

#include "hosts/headless/headless_host.h"
#include "hosts/headless/png_writer.h"
#include "platform/pc/machine.h"
#include "platform/pc/mouse_driver.h"
#include "platform/pc/vga.h"
#include "tests/support/script_run.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFF, kBlue = 0x0000AA;

class ScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetMachine(host, MachineOptions{});
    Registers r;
    r.ax = 0x0012;
    VideoInterrupt(r);
    host.VideoModeChanged(0x12);  // as the video BIOS tells the host
    vga.pixels.fill(1);
  }
  // A pointer of the given masks at (x, y), hot spot (hotX, hotY), shown.
  void ShowPointer(int x, int y, int hotX, int hotY) {
    mouseDriver.x = x;
    mouseDriver.y = y;
    mouseDriver.hotX = hotX;
    mouseDriver.hotY = hotY;
    mouseDriver.hideCounter = 0;
  }
  HeadlessHost host;
};

TEST_F(ScreenshotTest, ColoursGoThroughThePaletteRegistersAndTheDac) {
  vga.paletteRegisters[3] = 40;
  vga.dac[40] = DacEntry{63, 32, 1};
  VgaSetPixel(5, 7, 3);
  const Screenshot shot = host.TakeScreenshot();
  ASSERT_EQ(shot.rgb.size(), 640u * 480u);
  EXPECT_EQ(shot.At(5, 7), 0xFF8204u);  // 6-bit components widened: 32 -> 130, 1 -> 4
  EXPECT_EQ(shot.At(0, 0), kBlue);      // index 1 in the mode's standard colours
  EXPECT_EQ(shot.At(639, 479), kBlue);

  host.VideoModeChanged(3);  // no window in text mode: nothing to see
  EXPECT_EQ(host.TakeScreenshot().At(5, 7), 0u);
}

TEST_F(ScreenshotTest, ThePointerIsDrawnAtItsHotSpotWithoutTouchingTheScreen) {
  // Top row and left column white, the rest of the 16 x 16 see-through.
  mouseDriver.screenMask.fill(0x7FFF);
  mouseDriver.cursorMask.fill(0x8000);
  mouseDriver.screenMask[0] = 0;
  mouseDriver.cursorMask[0] = 0xFFFF;
  ShowPointer(100, 50, 2, 3);
  const Screenshot shot = host.TakeScreenshot();
  const int left = 98, top = 47;
  EXPECT_EQ(shot.At(left, top), kWhite);
  EXPECT_EQ(shot.At(left + 15, top), kWhite);
  EXPECT_EQ(shot.At(left, top + 15), kWhite);
  EXPECT_EQ(shot.At(left + 1, top + 1), kBlue);
  EXPECT_EQ(shot.At(left + 15, top + 15), kBlue);
  EXPECT_EQ(shot.At(left - 1, top), kBlue);
  EXPECT_EQ(shot.At(left + 16, top), kBlue);
  EXPECT_EQ(shot.At(left, top + 16), kBlue);
  EXPECT_EQ(shot.At(left, top - 1), kBlue);
  EXPECT_EQ(VgaPixel(left, top), 1);  // composed for the shot only

  mouseDriver.hideCounter = -1;
  EXPECT_EQ(host.TakeScreenshot().At(left, top), kBlue);
}

TEST_F(ScreenshotTest, ThePointerIsClippedAtEveryEdge) {
  mouseDriver.screenMask.fill(0);
  mouseDriver.cursorMask.fill(0xFFFF);  // a solid white square
  ShowPointer(0, 0, 8, 8);
  Screenshot shot = host.TakeScreenshot();
  EXPECT_EQ(shot.At(0, 0), kWhite);
  EXPECT_EQ(shot.At(7, 7), kWhite);
  EXPECT_EQ(shot.At(8, 0), kBlue);
  EXPECT_EQ(shot.At(0, 8), kBlue);
  ShowPointer(639, 479, 0, 0);
  shot = host.TakeScreenshot();
  EXPECT_EQ(shot.At(639, 479), kWhite);
  EXPECT_EQ(shot.At(638, 479), kBlue);
  EXPECT_EQ(shot.At(639, 478), kBlue);
}

TEST(PngFiles, AScreenshotReadsBackPixelForPixel) {
  Screenshot shot;
  shot.rgb.resize(640 * 480);
  for (std::size_t i = 0; i < shot.rgb.size(); ++i)
    shot.rgb[i] = static_cast<uint32_t>(i * 2654435761u) & 0xFFFFFF;
  const std::string path =
      (std::filesystem::temp_directory_path() / "quadrivo-png-round-trip.png").string();
  std::string error;
  ASSERT_TRUE(WritePng(path, shot, error)) << error;
  const Screenshot back = ReadPng(path);
  std::remove(path.c_str());
  ASSERT_EQ(back.rgb.size(), shot.rgb.size());
  EXPECT_TRUE(back.rgb == shot.rgb);
}

// The screen's 16 colours in 4 bits a pixel; more than an index can name is refused.
TEST(PngFiles, AnIndexedScreenshotReadsBackPixelForPixel) {
  const std::string path =
      (std::filesystem::temp_directory_path() / "quadrivo-png-indexed.png").string();
  for (const uint32_t colours : {16u, 256u, 257u}) {
    Screenshot shot;
    shot.rgb.resize(640 * 480);
    for (std::size_t i = 0; i < shot.rgb.size(); ++i)
      shot.rgb[i] = ((static_cast<uint32_t>(i * 2654435761u) % colours) * 0x10001u) & 0xFFFFFF;
    std::string error;
    const bool written = WritePng(path, shot, error, true);
    if (colours > 256) {
      EXPECT_FALSE(written);
      EXPECT_NE(error.find("256 colours"), std::string::npos) << error;
      continue;
    }
    ASSERT_TRUE(written) << error;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    std::array<unsigned char, 26> header{};  // signature, IHDR's length, type and fields
    ASSERT_EQ(std::fread(header.data(), 1, header.size(), file), header.size());
    std::fclose(file);
    EXPECT_EQ(header[24], colours <= 16 ? 4 : 8) << colours << " colours: bits a pixel";
    EXPECT_EQ(header[25], 3) << "a palette image";
    EXPECT_TRUE(ReadPng(path).rgb == shot.rgb) << colours << " colours";
  }
  std::remove(path.c_str());
}

TEST(PngFiles, AFileThatCannotBeWrittenIsAFailureWithItsName) {
  Screenshot shot;
  shot.rgb.assign(640 * 480, 0);
  std::string error;
  EXPECT_FALSE(WritePng("/nonexistent-folder/shot.png", shot, error));
  EXPECT_NE(error.find("/nonexistent-folder/shot.png"), std::string::npos) << error;
  EXPECT_TRUE(ReadPng("/nonexistent-folder/shot.png").rgb.empty());
}

}  // namespace
