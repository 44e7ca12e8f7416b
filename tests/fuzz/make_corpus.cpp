// Writes the fuzzer's seed corpus into the folder given: small valid bitmaps and piece files,
// truncated copies of them, and files of random bytes.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/toolkit/test_support.h"

using namespace test_support;

namespace {

constexpr std::size_t kPieceFileBytes = 11 + 6535;

std::vector<std::string> Rows(int width, int height) {
  std::vector<std::string> rows;
  for (int r = 0; r < height; ++r) {
    std::string row;
    for (int c = 0; c < width; ++c) row += "0123456789abcdef"[(r * 7 + c * 3) % 16];
    rows.push_back(row);
  }
  return rows;
}

std::vector<uint8_t> PieceFile() {
  std::vector<uint8_t> bytes(kPieceFileBytes);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 37 + i / 33);
  return bytes;
}

// A fixed linear congruential generator, so the corpus is the same on every build.
std::vector<uint8_t> RandomBytes(uint32_t seed, std::size_t size) {
  std::vector<uint8_t> bytes(size);
  for (auto& b : bytes) {
    seed = seed * 1664525u + 1013904223u;
    b = static_cast<uint8_t>(seed >> 24);
  }
  return bytes;
}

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
  fs::create_directories(folder);
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
  } seeds[] = {
      {"icon16.bmp", BmpBytes(16, Rows(16, 16))},
      {"icon32.bmp", BmpBytes(32, Rows(32, 32))},
      {"odd20x3.bmp", BmpBytes(20, Rows(20, 3), 'f')},
      {"tall5x130.bmp", BmpBytes(5, Rows(5, 130))},
      {"empty.bmp", BmpBytes(8, {})},
      {"icon16-cut-header.bmp", Cut(BmpBytes(16, Rows(16, 16)), 20)},
      {"icon32-cut-pixels.bmp", Cut(BmpBytes(32, Rows(32, 32)), 300)},
      {"huge-header.bmp", BmpHeader(0xFFFF, 0xFFFF, 0)},
      {"pieces.pie", PieceFile()},
      {"pieces-cut.pie", Cut(PieceFile(), 2000)},
      {"pieces-header-only.pie", Cut(PieceFile(), 11)},
      {"random-64.bin", RandomBytes(1, 64)},
      {"random-600.bin", RandomBytes(2, 600)},
      {"random-7000.bin", RandomBytes(3, 7000)},
      {"empty.bin", {}},
  };
  for (const auto& seed : seeds) WriteFile(folder / seed.name, seed.bytes);
  return 0;
}
