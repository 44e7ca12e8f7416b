// Reading back the tool's PNG screenshots.
#include <png.h>

#include <cstdint>
#include <vector>

#include "platform/pc/vga.h"
#include "tests/support/script_run.h"

// A file that cannot be read, or whose size is not the VGA's, gives a Screenshot with rgb
// unfilled.
Screenshot ReadPng(const std::string& path) {
  Screenshot shot;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return shot;
  if (image.width != kScreenWidth || image.height != kScreenHeight) {
    // Needed on this path because png_image_finish_read, which releases the reader itself, is not
    // reached.
    png_image_free(&image);
    return shot;
  }
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr) == 0) return shot;
  shot.rgb.resize(kScreenWidth * kScreenHeight);
  // Bytes 1, 2, 3 become 0x010203.
  for (std::size_t i = 0; i < shot.rgb.size(); ++i)
    shot.rgb[i] =
        (uint32_t{bytes[3 * i]} << 16) | (uint32_t{bytes[3 * i + 1]} << 8) | bytes[3 * i + 2];
  return shot;
}
