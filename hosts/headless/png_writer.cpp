// PNG output through libpng's simplified interface.
#include "hosts/headless/png_writer.h"

#include <png.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "platform/pc/output_file.h"
#include "platform/pc/vga.h"

namespace {

constexpr std::size_t kLargestColourMap = 256;

// The pixels as red, green, blue bytes.
png_image RgbImage(const Screenshot& shot, std::vector<uint8_t>& bytes) {
  bytes.reserve(shot.rgb.size() * 3);
  for (uint32_t p : shot.rgb) {
    // A pixel is 0xRRGGBB in the low 24 bits: 0xFF8000 gives 255, 128, 0.
    bytes.push_back(static_cast<uint8_t>(p >> 16));
    bytes.push_back(static_cast<uint8_t>(p >> 8));
    bytes.push_back(static_cast<uint8_t>(p));
  }
  // The rest must be zero before libpng sees it; version and size are filled in by WritePng for
  // both formats.
  png_image image{};
  image.format = PNG_FORMAT_RGB;
  return image;
}

// The pixels as indices into a map of their colours, in the order they first appear (libpng
// packs the indices into as few bits as the map's size needs); false beyond 256 colours.
bool IndexedImage(const Screenshot& shot, std::vector<uint8_t>& indices,
                  std::vector<uint8_t>& colourMap, png_image& image) {
  std::unordered_map<uint32_t, uint8_t> indexOf;
  indices.reserve(shot.rgb.size());
  for (uint32_t p : shot.rgb) {
    // The size is read before the insertion, so the first colour gets 0 and the 256th gets 255. A
    // 257th would wrap to 0, but the size check below gives up before that index is stored.
    auto [at, added] = indexOf.try_emplace(p, static_cast<uint8_t>(indexOf.size()));
    if (added) {
      if (indexOf.size() > kLargestColourMap) return false;
      colourMap.push_back(static_cast<uint8_t>(p >> 16));
      colourMap.push_back(static_cast<uint8_t>(p >> 8));
      colourMap.push_back(static_cast<uint8_t>(p));
    }
    indices.push_back(at->second);
  }
  image = png_image{};
  image.format = PNG_FORMAT_RGB_COLORMAP;
  image.colormap_entries = static_cast<png_uint_32>(indexOf.size());
  return true;
}

}  // namespace

bool WritePng(const std::string& path, const Screenshot& shot, std::string& error, bool indexed) {
  // libpng reads width times height pixels from the buffer without knowing its length, so a
  // shorter one would be read past its end.
  if (shot.rgb.size() != static_cast<std::size_t>(kScreenWidth) * kScreenHeight) {
    error = path + ": the screenshot is not 640 x 480";
    return false;
  }
  std::vector<uint8_t> bytes, colourMap;
  png_image image{};
  if (!indexed) image = RgbImage(shot, bytes);
  else if (!IndexedImage(shot, bytes, colourMap, image)) {
    error = path + ": more than 256 colours for an indexed PNG";
    return false;
  }
  image.version = PNG_IMAGE_VERSION;
  image.width = kScreenWidth;
  image.height = kScreenHeight;
  // Opened only after the conversion, so a shot with too many colours creates no file.
  std::FILE* file = OpenOutputFile(path, error);
  if (file == nullptr) return false;
  // A row stride of 0 means rows packed without gaps, as both conversions leave them.
  const bool written = png_image_write_to_stdio(&image, file, 0, bytes.data(), 0,
                                                indexed ? colourMap.data() : nullptr) != 0;
  if (!written) error = path + ": " + image.message;
  png_image_free(&image);
  // Closing flushes, so it can fail after a good write; when the write failed already, its message
  // is kept.
  if (std::fclose(file) != 0 && written) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  return written;
}
