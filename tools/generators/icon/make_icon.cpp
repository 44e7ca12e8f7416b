// quadrivo_make_icon ICON.ico OUTPUT SIZE: the program's window icon as a square picture in the
// game's colours, with cyan (the game's transparent icon colour) clear. OUTPUT.png is a PNG for
// the desktop; OUTPUT.inc is C++ source for the window host (kWindowIconSize, kWindowIconRgba).
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/generators/icon/icon_image.h"

namespace {

constexpr uint8_t kTransparentColour = 3;  // cyan, left out wherever the game draws an icon

int Fail(const std::string& message) {
  std::fprintf(stderr, "quadrivo_make_icon: %s\n", message.c_str());
  return 1;
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool WritePng(const IconImage& image, const std::string& output, std::string& error) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = image.width;
  png.height = image.height;
  png.format = PNG_FORMAT_RGBA;
  if (png_image_write_to_file(&png, output.c_str(), 0, image.rgba.data(), 0, nullptr) != 0)
    return true;
  error = png.message;
  return false;
}

bool WriteSource(const IconImage& image, const std::string& output, std::string& error) {
  std::ofstream out(output);
  out << "// Made by quadrivo_make_icon from quadrivo.ico: RGBA pixels, rows from the top.\n"
      << "constexpr int kWindowIconSize = " << image.width << ";\n"
      << "constexpr unsigned char kWindowIconRgba[] = {";
  for (std::size_t i = 0; i < image.rgba.size(); ++i)
    out << (i % 16 == 0 ? "\n   " : "") << ' ' << int{image.rgba[i]} << ',';
  out << "\n};\n";
  if (out.flush()) return true;
  error = "write failed";
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return Fail("usage: quadrivo_make_icon ICON.ico OUTPUT.png|OUTPUT.inc SIZE");
  const std::string input = argv[1], output = argv[2];
  char* end = nullptr;
  const long size = std::strtol(argv[3], &end, 10);
  if (*argv[3] == '\0' || *end != '\0' || size <= 0 || size > 4096)
    return Fail("SIZE must be 1..4096");

  std::ifstream in(input, std::ios::binary);
  if (!in) return Fail("cannot read " + input);
  const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());

  IconImage image;
  std::string error;
  if (!IconToImage(file, static_cast<int>(size), GameColours(), kTransparentColour, image, error))
    return Fail(input + ": " + error);

  const bool written =
      EndsWith(output, ".inc") ? WriteSource(image, output, error) : WritePng(image, output, error);
  if (!written) {
    std::remove(output.c_str());
    return Fail("cannot write " + output + ": " + error);
  }
  return 0;
}
