// The desktop icon: the window icon's file decoded as the game draws it (bottom-up rows, high
// nibble first, colours through the bitmap colour map and the start-up palette), cyan left
// clear, nearest-neighbour scaling, and bitmap files it must refuse.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tools/generators/icon/icon_image.h"

namespace {

constexpr uint8_t kCyan = 3;

void PutLittle(std::vector<uint8_t>& file, std::size_t offset, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) file[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

// A 3 x 2 picture. File indices, top row: 6 3 12; bottom row: 0 15 9. Each stored row is
// 4 bytes, padded with index 1 (blue), which must never show.
std::vector<uint8_t> SmallBitmap() {
  std::vector<uint8_t> file(118 + 8, 0);
  file[0] = 'B';
  file[1] = 'M';
  PutLittle(file, 18, 3, 4);  // width
  PutLittle(file, 22, 2, 4);  // height, rows bottom-up
  PutLittle(file, 26, 1, 2);  // planes
  PutLittle(file, 28, 4, 2);  // bits per pixel
  const uint8_t bottom[4] = {0x0F, 0x91, 0x11, 0x11};
  const uint8_t top[4] = {0x63, 0xC1, 0x11, 0x11};
  for (int i = 0; i < 4; ++i) {
    file[118 + i] = bottom[i];
    file[122 + i] = top[i];
  }
  return file;
}

struct Pixel {
  uint32_t rgb;
  uint8_t alpha;
};

Pixel At(const IconImage& image, int x, int y) {
  const uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
  return {(uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2], p[3]};
}

IconImage Decode(const std::vector<uint8_t>& file, int size) {
  IconImage image;
  std::string error;
  EXPECT_TRUE(IconToImage(file, size, GameColours(), kCyan, image, error)) << error;
  return image;
}

struct Expected {
  int x, y;
  uint32_t rgb;
  uint8_t alpha;
};

void ExpectPixels(const IconImage& image, const std::vector<Expected>& expected) {
  for (const Expected& e : expected) {
    const Pixel got = At(image, e.x, e.y);
    EXPECT_EQ(got.alpha, e.alpha) << "alpha at " << e.x << "," << e.y;
    if (e.alpha != 0) {
      EXPECT_EQ(got.rgb, e.rgb) << std::hex << "colour at " << e.x << "," << e.y;
    }
  }
}

TEST(DesktopIcon, DecodesRowsNibblesAndColoursAsTheGameDraws) {
  const IconImage image = Decode(SmallBitmap(), 3);
  ASSERT_EQ(image.width, 3);
  ASSERT_EQ(image.height, 3);
  // File index 6 is screen cyan (clear); file index 3 is screen 6, the game's brown.
  ExpectPixels(image, {{0, 0, 0, 0},
                       {1, 0, 0x828200, 255},
                       {2, 0, 0x0000FF, 255},  // index 12: light blue
                       {0, 2, 0x000000, 255},  // black stays opaque
                       {1, 2, 0xFFFFFF, 255},
                       {2, 2, 0xFF0000, 255}});  // index 9: light red
}

TEST(DesktopIcon, ScalesByNearestNeighbour) {
  const IconImage image = Decode(SmallBitmap(), 6);
  ASSERT_EQ(image.rgba.size(), 6u * 6u * 4u);
  ExpectPixels(image, {{1, 2, 0, 0},
                       {2, 2, 0x828200, 255},
                       {3, 0, 0x828200, 255},
                       {2, 3, 0xFFFFFF, 255},
                       {5, 5, 0xFF0000, 255},
                       {4, 3, 0xFF0000, 255}});
}

TEST(DesktopIcon, RefusesFilesTheGameCouldNotDraw) {
  struct Case {
    const char* what;
    std::size_t offset;
    uint32_t value;
    int bytes;
    int size;
  };
  const Case cases[] = {
      {"not BM", 0, 'X', 1, 16},           {"8 bits per pixel", 28, 8, 2, 16},
      {"compressed", 30, 2, 4, 16},        {"top-down rows", 22, static_cast<uint32_t>(-2), 4, 16},
      {"zero width", 18, 0, 4, 16},        {"rows beyond the file", 22, 3, 4, 16},
      {"picture size zero", 0, 'B', 1, 0},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> file = SmallBitmap();
    PutLittle(file, c.offset, c.value, c.bytes);
    IconImage image;
    std::string error;
    EXPECT_FALSE(IconToImage(file, c.size, GameColours(), kCyan, image, error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
  std::vector<uint8_t> shortFile(100, 0);
  IconImage image;
  std::string error;
  EXPECT_FALSE(IconToImage(shortFile, 16, GameColours(), kCyan, image, error));
}

}  // namespace
