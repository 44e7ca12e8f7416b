/*
 * Starts the graphics library afresh for each fixture test and measures what was drawn. The pixel
 * helpers work on the VGA memory itself, so the viewport and drawing settings neither affect the
 * counts nor change when the screen is cleared. The file helpers move whole files as bytes.
 */
#include "tests/graphics/graphics_fixture.h"

#include <algorithm>
#include <fstream>
#include <iterator>

void GraphicsTest::SetUp() {
  ResetMachine(host, MachineOptions{kLibraryDir});
  int driver = VGA, mode = VGAHi;
  InitGraph(driver, mode, "");
  // A fatal failure in SetUp makes the test framework skip the test body.
  ASSERT_EQ(GraphResult(), grOk);
}

int CountColour(int x1, int y1, int x2, int y2, int colour) {
  int n = 0;
  for (int y = std::max(y1, 0); y <= std::min(y2, kScreenHeight - 1); ++y)
    for (int x = std::max(x1, 0); x <= std::min(x2, kScreenWidth - 1); ++x)
      n += VgaPixel(x, y) == colour;
  return n;
}

int CountInk() {
  int n = 0;
  for (uint8_t p : vga.pixels) n += p != 0;
  return n;
}

bool InkBox(Box& box) {
  // The box starts inside out, so the first inked pixel sets all four sides; right stays -1 if
  // there is none.
  box = Box{kScreenWidth, kScreenHeight, -1, -1};
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x)
      if (VgaPixel(x, y) != 0) {
        box.left = std::min(box.left, x), box.right = std::max(box.right, x);
        box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
      }
  return box.right >= 0;
}

void ClearScreen() { vga.pixels.fill(0); }

std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // The extra parentheses keep this from being parsed as a function declaration. A file that
  // cannot be opened gives an empty vector.
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
}

void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  // Opening for output truncates, so a shorter image leaves no tail of the old file.
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}
