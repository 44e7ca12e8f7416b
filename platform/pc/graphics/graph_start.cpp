// InitGraph: finding and checking the driver file, loading the small font, the mode switch.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pc/bus.h"
#include "platform/pc/dos.h"
#include "platform/pc/graph.h"
#include "platform/pc/graphics/driver_file.h"
#include "platform/pc/graphics/graph_state.h"
#include "platform/pc/graphics/library_files.h"
#include "platform/pc/graphics/stroke_font.h"
#include "platform/pc/timer.h"
#include "platform/pc/vga.h"
#include "platform/registers.h"

namespace {

constexpr uint8_t kFindFiles = 0x66;  // normal, hidden and system files; no directories
constexpr uint8_t kGraphicsBiosMode = 0x12;

// The directory as a prefix of file names: empty stays empty; a backslash is added unless
// it already ends in a drive colon or a separator.
std::string DirectoryPrefix(std::string_view path) {
  std::string prefix(path);
  if (!prefix.empty()) {
    const char last = prefix.back();
    if (last != ':' && last != '\\' && last != '/') prefix += '\\';
  }
  return prefix;
}

// Reads a whole file of at most `largest` bytes; false when it is not there, cannot be opened
// or read, or is larger. The library's own files are no run-time file operations: one that is
// there but fails to open or to read is an unusable file, as a damaged one is, and does not
// end the program.
bool ReadLibraryFile(const std::string& name, std::size_t largest, std::vector<uint8_t>& bytes) {
  std::string hostPath;
  if (SearchDirectory(name, kFindFiles) != 0 || !ResolveDosName(name, hostPath)) return false;
  std::FILE* in = std::fopen(hostPath.c_str(), "rb");
  if (!in) return false;
  bytes.assign(largest + 1, 0);
  const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), in);
  const bool failed = std::ferror(in) != 0;
  std::fclose(in);
  if (failed) {
    bytes.clear();
    return false;
  }
  bytes.resize(got);
  return bytes.size() <= largest;
}

// The driver's entry for the requested mode, checked against what this VGA can show.
int CheckDriverMode(const std::vector<DriverMode>& modes, int driver, int mode) {
  for (const DriverMode& m : modes) {
    if (m.driver != driver || m.mode != mode) continue;
    const bool shown = m.width == kScreenWidth && m.height == kScreenHeight && m.colours == 16 &&
                       m.biosMode == kGraphicsBiosMode;
    return shown ? grOk : grInvalidMode;
  }
  return grInvalidMode;
}

void LoadSmallFont(const std::string& prefix) {
  graph.smallFontLoaded = false;
  graph.smallFont = StrokeFont{};
  std::vector<uint8_t> bytes;
  if (!ReadLibraryFile(prefix + "LITT.CHR", kStrokeFontLargestFile, bytes)) {
    graph.smallFontError = bytes.empty() ? grFontNotFound : grInvalidFont;
    return;
  }
  graph.smallFontLoaded = ParseStrokeFont(bytes.data(), bytes.size(), graph.smallFont);
  graph.smallFontError = graph.smallFontLoaded ? grOk : grInvalidFont;
}

int StartGraph(int driver, int mode, std::string_view path) {
  if (driver != VGA) return grInvalidDriver;
  if (!CurrentHost().DisplayAvailable()) return grNotDetected;
  const std::string prefix = DirectoryPrefix(path);
  std::vector<uint8_t> bytes;
  const std::string driverName = prefix + "EGAVGA.BGI";
  if (SearchDirectory(driverName, kFindFiles) != 0) return grFileNotFound;
  std::vector<DriverMode> modes;
  if (!ReadLibraryFile(driverName, kDriverLargestFile, bytes) ||
      !ParseDriverFile(bytes.data(), bytes.size(), modes))
    return grInvalidDriver;
  if (const int checked = CheckDriverMode(modes, driver, mode); checked != grOk) return checked;

  LoadSmallFont(prefix);
  Registers r;
  r.ax = MakeWord(0x00, kGraphicsBiosMode);
  VideoInterrupt(r);
  SetGraphDefaults();
  return grOk;
}

}  // namespace

void InitGraph(int& driver, int& mode, std::string_view path) {
  PollPoint();
  graph.result = StartGraph(driver, mode, path);
}

int GraphResult() {
  PollPoint();
  const int result = graph.result;
  graph.result = grOk;
  return result;
}
