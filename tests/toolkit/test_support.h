// Helpers for the toolkit's tests and the fuzz driver: the graphics library's files copied into
// a scratch folder (TempFolder) that the virtual PC takes as its current directory, small 4-bit
// bitmap files written from rows of hex digits, and a program run around a test body.
#pragma once

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "hosts/headless/headless_host.h"
#include "platform/pc/graph.h"
#include "platform/pc/machine.h"
#include "tests/support/temp_folder.h"

namespace test_support {

namespace fs = std::filesystem;

inline std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

#ifdef QUADRIVO_DIST_DIR
// Copies the graphics library's driver (*.BGI) and font (*.CHR) files from the build's
// output folder into dir; returns how many it copied.
inline int CopyLibraryFiles(const fs::path& dir) {
  int copied = 0;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(QUADRIVO_DIST_DIR, error)) {
    std::string extension = Lower(entry.path().extension().string());
    if (entry.is_regular_file() && (extension == ".bgi" || extension == ".chr")) {
      fs::copy_file(entry.path(), dir / entry.path().filename(),
                    fs::copy_options::overwrite_existing);
      ++copied;
    }
  }
  return copied;
}
#endif

inline void PutLittle(std::vector<uint8_t>& bytes, std::size_t at, uint32_t value, int size) {
  for (int i = 0; i < size; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// The 118 bytes before the pixel array of a 4-bit uncompressed bitmap.
inline std::vector<uint8_t> BmpHeader(uint32_t width, uint32_t height, uint32_t pixelBytes) {
  std::vector<uint8_t> bytes(118, 0);
  bytes[0] = 'B';
  bytes[1] = 'M';
  PutLittle(bytes, 2, 118 + pixelBytes, 4);
  PutLittle(bytes, 10, 118, 4);
  PutLittle(bytes, 14, 40, 4);
  PutLittle(bytes, 18, width, 4);
  PutLittle(bytes, 22, height, 4);
  PutLittle(bytes, 26, 1, 2);
  PutLittle(bytes, 28, 4, 2);
  PutLittle(bytes, 34, pixelBytes, 4);
  return bytes;
}

inline uint8_t HexDigit(char c) {
  if (c >= '0' && c <= '9') return static_cast<uint8_t>(c - '0');
  return static_cast<uint8_t>(std::tolower(static_cast<unsigned char>(c)) - 'a' + 10);
}

// The bytes of a 4-bit bitmap file. rows are the picture's rows from the top down, one hex
// digit a pixel (the file's colour index); a row may be longer than width to fill its padding
// columns, and what a row leaves out is `padding`. Rows are stored bottom-up, each rounded up
// to 8 pixels.
inline std::vector<uint8_t> BmpBytes(int width, const std::vector<std::string>& rows,
                                     char padding = '0') {
  const int paddedWidth = (width + 7) / 8 * 8;
  std::vector<uint8_t> pixels;
  for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
    for (int c = 0; c < paddedWidth; c += 2) {
      char left = c < static_cast<int>(row->size()) ? (*row)[c] : padding;
      char right = c + 1 < static_cast<int>(row->size()) ? (*row)[c + 1] : padding;
      pixels.push_back(static_cast<uint8_t>(HexDigit(left) << 4 | HexDigit(right)));
    }
  }
  std::vector<uint8_t> bytes =
      BmpHeader(static_cast<uint32_t>(width), static_cast<uint32_t>(rows.size()),
                static_cast<uint32_t>(pixels.size()));
  bytes.insert(bytes.end(), pixels.begin(), pixels.end());
  return bytes;
}

inline void WriteFile(const fs::path& file, const std::vector<uint8_t>& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

inline void WriteBmp(const fs::path& file, int width, const std::vector<std::string>& rows,
                     char padding = '0') {
  WriteFile(file, BmpBytes(width, rows, padding));
}

// Runs body as the program on the bound machine and returns its exit code (0 when the body
// returns, the code of EndProgram or of a run-time error otherwise).
inline int RunBody(std::function<void()> body) {
  static std::function<void()> current;
  current = std::move(body);
  int code = RunProgram([] { current(); });
  current = nullptr;
  return code;
}

// The graphics mode on, from the library files in dir (the current directory).
inline bool StartGraphicsMode() {
  int driver = VGA;
  int mode = VGAHi;
  InitGraph(driver, mode, "");
  return GraphResult() == grOk;
}

}  // namespace test_support
