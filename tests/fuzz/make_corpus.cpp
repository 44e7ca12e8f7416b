// Writes the crafted seeds of the fuzz targets into the corpus folder given, one folder per
// target: small valid bitmaps, piece files, driver and font files, truncated and damaged
// copies of them, files of random bytes and short scripts. The game's real files are copied
// beside them from a build's dist folder.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pc/graphics/library_files.h"
#include "tests/toolkit/test_support.h"

using namespace test_support;

namespace {

// An 11-byte header, then 6535 bytes that each pack two pixels. Cutting a copy to 11 bytes
// therefore leaves a file with a header and no pixels.
constexpr std::size_t kPieceFileBytes = 11 + 6535;

// Each character is one pixel's colour as a hex digit. Row 0 starts 0, 3, 6, 9, c and row 1 starts
// 7, a, d, 0. Since 3 has no common factor with 16, 16 neighbouring pixels show 16 different
// colours.
std::vector<std::string> Rows(int width, int height) {
  std::vector<std::string> rows;
  for (int r = 0; r < height; ++r) {
    std::string row;
    for (int c = 0; c < width; ++c) row += "0123456789abcdef"[(r * 7 + c * 3) % 16];
    rows.push_back(row);
  }
  return rows;
}

// The i / 33 term shifts the pattern by one every 33 bytes; i * 37 alone would repeat every 256.
// Byte 33, for example, is 1221 + 1 = 1222, cut to 198. The header bytes get the same pattern.
std::vector<uint8_t> PieceFile() {
  std::vector<uint8_t> bytes(kPieceFileBytes);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 37 + i / 33);
  return bytes;
}

// A fixed linear congruential generator, so the corpus is the same on every build.
std::vector<uint8_t> RandomBytes(uint32_t seed, std::size_t size) {
  std::vector<uint8_t> bytes(size);
  for (auto& b : bytes) {
    // Unsigned arithmetic wraps at 32 bits, which the generator relies on. The top byte is taken
    // because the low bits of such a generator repeat after short periods. Seed 1 gives 60 as its
    // first byte.
    seed = seed * 1664525u + 1013904223u;
    b = static_cast<uint8_t>(seed >> 24);
  }
  return bytes;
}

// Appends the checksum of all bytes present so far, low byte first. It has to be the last step in
// building a file, as any later change would leave the checksum wrong.
void Seal(std::vector<uint8_t>& bytes) {
  const uint32_t crc = Crc32(bytes.data(), bytes.size());
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(crc >> (8 * i)));
}

// A driver file announcing `announced` modes and holding `held`, each of 640 x 480 in 16
// colours, sealed with its checksum.
std::vector<uint8_t> DriverFile(uint8_t announced, std::size_t held, uint8_t version = 1) {
  // The header takes 14 bytes, each mode 8 and the checksum 4, so a file with one mode has 26
  // bytes. Cut to 17, it ends three bytes into that mode.
  std::vector<uint8_t> bytes = {'Q', 'D', 'R', 'V', version, announced, 'V',
                                'G', 'A', 0,   0,   0,       0,         0};
  for (std::size_t m = 0; m < held; ++m) {
    // Width and height are stored low byte first: 0x80, 2 is 0x0280 = 640 and 0xE0, 1 is 0x01E0 =
    // 480. The second byte numbers the mode.
    const uint8_t mode[] = {9, static_cast<uint8_t>(m), 0x80, 2, 0xE0, 1, 16, 0x12};
    bytes.insert(bytes.end(), mode, mode + sizeof mode);
  }
  Seal(bytes);
  return bytes;
}

// Both first and count are in points, not bytes; a point is two signed bytes.
struct Glyph {
  uint8_t code, width;
  uint16_t first, count;
};

// A font file of the glyphs and points given (x, y pairs; x = -128 lifts the pen), sealed.
std::vector<uint8_t> FontFile(const std::vector<Glyph>& glyphs, const std::vector<int8_t>& points,
                              uint8_t unitsPerPixel = 3) {
  std::vector<uint8_t> bytes = {'Q', 'C', 'H', 'R', 1, unitsPerPixel, 21, 7};
  auto put16 = [&bytes](std::size_t v) {
    bytes.push_back(static_cast<uint8_t>(v));
    bytes.push_back(static_cast<uint8_t>(v >> 8));
  };
  // The counts are derived from the lists, so they agree with what follows. A file is 12 header
  // bytes, 6 a glyph, 2 a point and 4 of checksum: 32 for one glyph and five points.
  put16(glyphs.size());
  put16(points.size() / 2);
  for (const Glyph& g : glyphs) {
    bytes.push_back(g.code);
    bytes.push_back(g.width);
    // The range is written unchecked, so that a seed can ask for points 3 to 7 of a file holding
    // only 0 to 4.
    put16(g.first);
    put16(g.count);
  }
  for (int8_t p : points) bytes.push_back(static_cast<uint8_t>(p));
  Seal(bytes);
  return bytes;
}

std::vector<uint8_t> Text(std::string_view text) { return {text.begin(), text.end()}; }

// Only shortens: a size beyond the end leaves the bytes whole. A sealed file loses its checksum
// with its tail.
std::vector<uint8_t> Cut(std::vector<uint8_t> bytes, std::size_t size) {
  bytes.resize(size < bytes.size() ? size : bytes.size());
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_corpus FOLDER\n");
    return 2;
  }
  const fs::path folder(argv[1]);
  const std::vector<int8_t> square = {0, 0, 10, 0, 10, -10, 0, -10, 0, 0};
  // Two diagonals across the widest range, with a pen lift between them. The coordinates stop at
  // -127 because an x of -128 is the lift itself.
  const std::vector<int8_t> extremes = {-127, -127, 127, 127, -128, 0, 127, -127, -127, 127};
  // The part of a name before the slash is the target's folder. Damaged driver and font seeds
  // other than the cut ones are still sealed, so they get past the checksum to the checks behind
  // it. The script with a zero byte passes its length, 9, because a plain literal would end at
  // that byte.
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
  } seeds[] = {
      {"bitmap/icon16.bmp", BmpBytes(16, Rows(16, 16))},
      {"bitmap/icon32.bmp", BmpBytes(32, Rows(32, 32))},
      {"bitmap/odd20x3.bmp", BmpBytes(20, Rows(20, 3), 'f')},
      {"bitmap/tall5x130.bmp", BmpBytes(5, Rows(5, 130))},
      {"bitmap/empty.bmp", BmpBytes(8, {})},
      {"bitmap/icon16-cut-header.bmp", Cut(BmpBytes(16, Rows(16, 16)), 20)},
      {"bitmap/icon32-cut-pixels.bmp", Cut(BmpBytes(32, Rows(32, 32)), 300)},
      {"bitmap/huge-header.bmp", BmpHeader(0xFFFF, 0xFFFF, 0)},
      {"bitmap/random-64.bin", RandomBytes(1, 64)},
      {"bitmap/random-600.bin", RandomBytes(2, 600)},
      {"piece/pieces.pie", PieceFile()},
      {"piece/pieces-cut.pie", Cut(PieceFile(), 2000)},
      {"piece/pieces-header-only.pie", Cut(PieceFile(), 11)},
      {"piece/random-7000.bin", RandomBytes(3, 7000)},
      {"piece/empty.bin", {}},
      {"driver/sixteen-modes.bgi", DriverFile(16, 16)},
      {"driver/no-modes.bgi", DriverFile(0, 0)},
      {"driver/seventeen-modes.bgi", DriverFile(17, 17)},
      {"driver/more-announced.bgi", DriverFile(3, 2)},
      {"driver/version-2.bgi", DriverFile(1, 1, 2)},
      {"driver/cut.bgi", Cut(DriverFile(1, 1), 17)},
      {"font/square.chr", FontFile({{'A', 12, 0, 5}}, square)},
      {"font/extremes.chr", FontFile({{'A', 255, 0, 5}, {0xFF, 0, 1, 3}}, extremes)},
      {"font/points-beyond.chr", FontFile({{'A', 12, 3, 5}}, square)},
      {"font/same-code-twice.chr", FontFile({{'A', 12, 0, 5}, {'A', 12, 0, 1}}, square)},
      {"font/no-glyphs.chr", FontFile({}, square)},
      {"font/one-unit-per-pixel.chr", FontFile({{'A', 12, 0, 5}}, square, 1)},
      {"font/cut.chr", Cut(FontFile({{'A', 12, 0, 5}}, square), 20)},
      {"script/every-command.txt",
       Text("key Enter\ndown Up\nup Up\ntype lib\nmove 639 479\npress left\nrelease right\n"
            "click 0 0 right\nwait 2147483647\nshot a.png\nkey KP5\nkey Ctrl-Break\n"
            "key F10\nkey #\nkey \xc3\xb1 # comment\r\nclose\n")},
      {"script/bad-number.txt", Text("wait 99999999999\n")},
      {"script/bad-key.txt", Text("key Ctrl-5\n")},
      {"script/nul-byte.txt", Text(std::string_view("key Esc\0\n", 9))},
  };
  for (const auto& seed : seeds) {
    // The target's folder must exist before the file is written; one already there is no error.
    fs::create_directories((folder / seed.name).parent_path());
    WriteFile(folder / seed.name, seed.bytes);
  }
  return 0;
}
