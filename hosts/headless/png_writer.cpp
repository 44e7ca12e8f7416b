// PNG output through libpng's simplified interface.
#include "hosts/headless/png_writer.h"

#include <png.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/pc/output_file.h"
#include "platform/pc/vga.h"

bool WritePng(const std::string& path, const Screenshot& shot, std::string& error) {
  if (shot.rgb.size() != static_cast<std::size_t>(kScreenWidth) * kScreenHeight) {
    error = path + ": the screenshot is not 640 x 480";
    return false;
  }
  std::vector<uint8_t> bytes;
  bytes.reserve(shot.rgb.size() * 3);
  for (uint32_t p : shot.rgb) {
    bytes.push_back(static_cast<uint8_t>(p >> 16));
    bytes.push_back(static_cast<uint8_t>(p >> 8));
    bytes.push_back(static_cast<uint8_t>(p));
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = kScreenWidth;
  image.height = kScreenHeight;
  image.format = PNG_FORMAT_RGB;
  std::FILE* file = OpenOutputFile(path, error);
  if (file == nullptr) return false;
  const bool written = png_image_write_to_stdio(&image, file, 0, bytes.data(), 0, nullptr) != 0;
  if (!written) error = path + ": " + image.message;
  png_image_free(&image);
  if (std::fclose(file) != 0 && written) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  return written;
}
