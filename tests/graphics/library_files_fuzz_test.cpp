// Damaged and random driver and font files: the loaders refuse or accept them, never crash,
// read outside their input or hang; an accepted font draws every code within the screen.
#include <random>
#include <vector>

#include "platform/pc/graphics/driver_file.h"
#include "platform/pc/graphics/library_files.h"
#include "platform/pc/graphics/stroke_font.h"
#include "tests/graphics/graphics_fixture.h"

namespace {

namespace fs = std::filesystem;

// Puts a fitting checksum on a mutated image, so that the checks behind it are reached.
void Reseal(std::vector<uint8_t>& bytes) {
  if (bytes.size() < 4) return;
  const uint32_t crc = Crc32(bytes.data(), bytes.size() - 4);
  for (int i = 0; i < 4; ++i) bytes[bytes.size() - 4 + i] = static_cast<uint8_t>(crc >> (8 * i));
}

std::vector<uint8_t> Mutate(const std::vector<uint8_t>& good, std::mt19937& random) {
  std::vector<uint8_t> bytes = good;
  switch (random() % 4) {
    case 0:  // some bytes changed
      for (int n = 1 + random() % 4; n > 0; --n)
        bytes[random() % bytes.size()] = static_cast<uint8_t>(random());
      break;
    case 1:  // cut short
      bytes.resize(random() % bytes.size());
      break;
    case 2:  // grown
      for (int n = 1 + static_cast<int>(random() % 40); n > 0; --n)
        bytes.insert(bytes.begin() + random() % bytes.size(), static_cast<uint8_t>(random()));
      break;
    default:  // random bytes behind a right magic
      bytes.resize(random() % 600);
      for (std::size_t i = 4; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(random());
      break;
  }
  if (random() % 2) Reseal(bytes);
  return bytes;
}

TEST(LibraryFilesFuzz, TheFontReaderRefusesOrAcceptsSafely) {
  const std::vector<uint8_t> good = ReadFile(fs::path(kLibraryDir) / "LITT.CHR");
  ASSERT_GT(good.size(), 100u);
  StrokeFont font;
  ASSERT_TRUE(ParseStrokeFont(good.data(), good.size(), font));
  std::mt19937 random(437);
  int accepted = 0;
  for (int i = 0; i < 4000; ++i) {
    const std::vector<uint8_t> bytes = Mutate(good, random);
    // An exact-size copy, so that a read past its end is a read outside the buffer.
    const std::vector<uint8_t> exact(bytes);
    if (!ParseStrokeFont(exact.data(), exact.size(), font)) continue;
    ++accepted;
    for (const StrokeGlyph& g : font.glyphs) ASSERT_LE(g.first + g.count, font.points.size());
  }
  EXPECT_GT(accepted, 0);  // resealed changes of stroke bytes are still fonts
}

TEST(LibraryFilesFuzz, TheDriverReaderRefusesOrAcceptsSafely) {
  const std::vector<uint8_t> good = ReadFile(fs::path(kLibraryDir) / "EGAVGA.BGI");
  std::vector<DriverMode> modes;
  ASSERT_TRUE(ParseDriverFile(good.data(), good.size(), modes));
  std::mt19937 random(9);
  for (int i = 0; i < 4000; ++i) {
    const std::vector<uint8_t> bytes = Mutate(good, random);
    if (ParseDriverFile(bytes.data(), bytes.size(), modes)) {
      EXPECT_LE(modes.size(), kDriverLargestModeCount);
    }
  }
}

// Through InitGraph and the text routines: whatever the files hold, InitGraph reports a
// result, and an accepted font writes all 256 codes at every size without trouble.
TEST(LibraryFilesFuzz, InitGraphAndTextSurviveDamagedFiles) {
  TempFolder dir{"graphics"};
  const std::vector<uint8_t> driver = ReadFile(fs::path(kLibraryDir) / "EGAVGA.BGI");
  const std::vector<uint8_t> font = ReadFile(fs::path(kLibraryDir) / "LITT.CHR");
  std::string allCodes;
  for (int c = 1; c < 256; ++c) allCodes += static_cast<char>(c);
  HeadlessHost host;
  std::mt19937 random(2);
  for (int i = 0; i < 60; ++i) {
    ResetMachine(host, MachineOptions{dir.Path().string()});
    WriteFile(dir.Path() / "EGAVGA.BGI", i % 3 == 0 ? Mutate(driver, random) : driver);
    WriteFile(dir.Path() / "LITT.CHR", Mutate(font, random));
    int d = VGA, m = VGAHi;
    InitGraph(d, m, "");
    const int result = GraphResult();
    EXPECT_TRUE(result == grOk || result == grInvalidDriver || result == grInvalidMode) << result;
    if (result != grOk) continue;
    for (int size : {1, 4, 10}) {
      SetTextStyle(SmallFont, HorizDir, size);
      SetTextJustify(static_cast<int>(random() % 3), static_cast<int>(random() % 3));
      OutTextXY(static_cast<int>(random() % 640), static_cast<int>(random() % 480), allCodes);
      EXPECT_GE(TextWidth(allCodes), 0);
    }
  }
}

}  // namespace
