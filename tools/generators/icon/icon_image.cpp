// Decoding the icon file the way the game's bitmap reader does: the pixel array at offset 118,
// 4 bits a pixel with the left pixel in the high nibble, rows bottom-up and padded to a
// multiple of 8 pixels, colours through BitmapColourMap.
#include "tools/generators/icon/icon_image.h"

#include "devices/video.h"
#include "hosts/headless/headless_host.h"
#include "platform/pc/machine.h"
#include "platform/pc/vga.h"
#include "toolkit/bitmap.h"

namespace {

// A 14-byte file header, a 40-byte info header and 16 palette entries of 4 bytes: 14 + 40 + 64 =
// 118.
constexpr std::size_t kPixelArrayOffset = 118;
// Also keeps the scaling products in IconToImage, at most about 4096 * 4096, well within an int.
constexpr int kLargestSide = 4096;

// Starts at the last byte, because the lowest one is stored first. The caller checks that the
// range lies inside the file.
uint32_t ReadLittle(const std::vector<uint8_t>& file, std::size_t offset, int bytes) {
  uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | file[offset + i];
  return value;
}

}  // namespace

// Resets the shared machine and reads the colours back from its VGA, so the palette must be set
// before the loop.
std::array<uint32_t, 16> GameColours() {
  static HeadlessHost host;  // the machine stays bound to it
  ResetMachine(host, MachineOptions{});
  SetStartPalette();
  std::array<uint32_t, 16> colours{};
  for (int i = 0; i < 16; ++i) colours[i] = VgaColourRgb(static_cast<uint8_t>(i));
  return colours;
}

bool IconToImage(const std::vector<uint8_t>& file, int size,
                 const std::array<uint32_t, 16>& colours, uint8_t transparentColour,
                 IconImage& image, std::string& error) {
  if (file.size() < kPixelArrayOffset || file[0] != 'B' || file[1] != 'M') {
    error = "not a bitmap file";
    return false;
  }
  // Read as signed: a bitmap stored top-down has a negative height and is refused below.
  const int32_t width = static_cast<int32_t>(ReadLittle(file, 18, 4));
  const int32_t height = static_cast<int32_t>(ReadLittle(file, 22, 4));
  if (ReadLittle(file, 28, 2) != 4 || ReadLittle(file, 30, 4) != 0) {
    error = "not an uncompressed 4-bit bitmap";
    return false;
  }
  if (width <= 0 || height <= 0 || width > kLargestSide || height > kLargestSide) {
    error = "width and height must be 1.." + std::to_string(kLargestSide) + " (rows bottom-up)";
    return false;
  }
  if (size <= 0 || size > kLargestSide) {
    error = "the picture size must be 1.." + std::to_string(kLargestSide);
    return false;
  }
  // Rows are padded to 4 bytes, which is 8 pixels: a width of 10 takes 8 bytes.
  const std::size_t rowBytes = static_cast<std::size_t>((width + 7) / 8) * 4;
  if (file.size() < kPixelArrayOffset + rowBytes * height) {
    error = "the pixel array is cut short";
    return false;
  }

  // The picture is first touched here, so a refused file leaves the caller's image as it was.
  image.width = image.height = size;
  // All zero, so pixels skipped below stay clear.
  image.rgba.assign(static_cast<std::size_t>(size) * size * 4, 0);
  for (int y = 0; y < size; ++y) {
    // With height 32 and size 64, y 0 reads stored row 31 and y 63 reads row 0.
    const int row = height - 1 - y * height / size;  // stored rows start at the bottom
    const std::size_t rowStart = kPixelArrayOffset + rowBytes * row;
    for (int x = 0; x < size; ++x) {
      const int column = x * width / size;
      const uint8_t packed = file[rowStart + column / 2];
      const uint8_t fileIndex = column % 2 == 0 ? packed >> 4 : packed & 0x0F;
      const uint8_t colour = BitmapColourMap[fileIndex];
      // Compared after the colour map, so transparentColour is a screen colour and not an index in
      // the file.
      if (colour == transparentColour) continue;
      uint8_t* out = &image.rgba[(static_cast<std::size_t>(y) * size + x) * 4];
      out[0] = static_cast<uint8_t>(colours[colour] >> 16);
      out[1] = static_cast<uint8_t>(colours[colour] >> 8);
      out[2] = static_cast<uint8_t>(colours[colour]);
      out[3] = 255;
    }
  }
  return true;
}
