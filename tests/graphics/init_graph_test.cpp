// InitGraph: where it looks for its files, what it reports, and the small font's fallback.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/pc/dos.h"
#include "platform/pc/graphics/library_files.h"
#include "tests/graphics/graphics_fixture.h"

namespace {

namespace fs = std::filesystem;

class InitGraphTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetMachine(host, MachineOptions{dir.Path().string()}); }
  // Copies the build's library files into the scratch directory under the given names.
  void CopyFiles(const std::string& driverName = "EGAVGA.BGI",
                 const std::string& fontName = "LITT.CHR") {
    if (!driverName.empty())
      fs::copy_file(fs::path(kLibraryDir) / "EGAVGA.BGI", dir.Path() / driverName);
    if (!fontName.empty()) fs::copy_file(fs::path(kLibraryDir) / "LITT.CHR", dir.Path() / fontName);
  }
  int Start(const std::string& path, int driver = VGA, int mode = VGAHi) {
    InitGraph(driver, mode, path);
    return GraphResult();
  }
  // A failed start leaves the text mode and the library's state alone.
  void ExpectNothingChanged() {
    EXPECT_EQ(vga.mode, 3);
    EXPECT_FALSE(host.WindowOpen());
    EXPECT_EQ(GetColor(), 15);
  }
  TempFolder dir{"graphics"};
  HeadlessHost host;
};

// A driver file with the given mode entries (driver, mode, width, height, colours, BIOS).
std::vector<uint8_t> DriverFile(const std::vector<std::vector<unsigned>>& modes) {
  std::vector<uint8_t> out(kDriverMagic, kDriverMagic + 4);
  out.push_back(kDriverVersion);
  out.push_back(static_cast<uint8_t>(modes.size()));
  for (char c : std::string("EGAVGA\0\0", 8)) out.push_back(static_cast<uint8_t>(c));
  for (const auto& m : modes) {
    const unsigned fields[] = {m[0], m[1], m[2], m[2] >> 8, m[3], m[3] >> 8, m[4], m[5]};
    for (unsigned f : fields) out.push_back(static_cast<uint8_t>(f));
  }
  const uint32_t crc = Crc32(out.data(), out.size());
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(crc >> (8 * i)));
  return out;
}

TEST_F(InitGraphTest, FindsItsFilesByEveryFormOfThePath) {
  CopyFiles();
  const std::string abs = dir.Path().string();
  std::string backslashed = abs;
  for (char& c : backslashed)
    if (c == '/') c = '\\';
  const std::string paths[] = {abs,
                               abs + "/",
                               abs + "\\",
                               backslashed,
                               backslashed + "\\",
                               "",
                               "C:",
                               ".",
                               "C:\\" + backslashed.substr(1)};
  for (const std::string& path : paths) {
    ResetMachine(host, MachineOptions{dir.Path().string()});
    EXPECT_EQ(Start(path), grOk) << '"' << path << '"';
    EXPECT_EQ(vga.mode, 0x12);
    EXPECT_TRUE(host.WindowOpen());
  }
}

TEST_F(InitGraphTest, AMissingDriverIsFileNotFoundAndChangesNothing) {
  EXPECT_EQ(Start(""), grFileNotFound);
  ExpectNothingChanged();
  // The font alone is not enough, and a directory of the driver's name is not the driver.
  CopyFiles("", "LITT.CHR");
  fs::create_directory(dir.Path() / "EGAVGA.BGI");
  EXPECT_EQ(Start(""), grFileNotFound);
  EXPECT_EQ(Start(dir.Path().string() + "/nowhere"), grFileNotFound);
  ExpectNothingChanged();
}

TEST_F(InitGraphTest, NamesMatchWithoutRegardToCase) {
  CopyFiles("egavga.bgi", "Litt.Chr");
  EXPECT_EQ(Start(dir.Path().string()), grOk);
  SetTextStyle(SmallFont, HorizDir, 4);
  EXPECT_EQ(GraphResult(), grOk);  // the font was found too
}

TEST_F(InitGraphTest, ADamagedDriverIsAnInvalidDriver) {
  CopyFiles();
  const std::vector<uint8_t> good = ReadFile(dir.Path() / "EGAVGA.BGI");
  std::vector<std::vector<uint8_t>> damaged;
  damaged.push_back({});                                                  // empty
  damaged.push_back(std::vector<uint8_t>(good.begin(), good.end() - 1));  // truncated
  damaged.push_back(good), damaged.back()[0] = 'X';                       // magic
  damaged.push_back(good), damaged.back()[4] = 2;                         // version
  damaged.push_back(good), damaged.back()[15] ^= 1;                       // checksum no longer fits
  damaged.push_back(good), damaged.back().push_back(0);                   // a byte too many
  damaged.push_back(std::vector<uint8_t>(100000, 0x55));                  // far too long
  for (std::size_t i = 0; i < damaged.size(); ++i) {
    WriteFile(dir.Path() / "EGAVGA.BGI", damaged[i]);
    EXPECT_EQ(Start(""), grInvalidDriver) << "case " << i;
    ExpectNothingChanged();
  }
}

TEST_F(InitGraphTest, OnlyTheVgaInItsHighModeIsDriven) {
  CopyFiles();
  EXPECT_EQ(Start("", 3, VGAHi), grInvalidDriver);  // EGA
  EXPECT_EQ(Start("", VGA, 1), grInvalidMode);      // VGAMed
  EXPECT_EQ(Start("", VGA, 7), grInvalidMode);
  ExpectNothingChanged();
  // A driver that lists the mode with another geometry cannot drive this VGA either.
  WriteFile(dir.Path() / "EGAVGA.BGI", DriverFile({{9, 2, 640, 350, 16, 0x10}}));
  EXPECT_EQ(Start(""), grInvalidMode);
  WriteFile(dir.Path() / "EGAVGA.BGI",
            DriverFile({{9, 0, 640, 200, 16, 0x0E}, {9, 2, 640, 480, 16, 0x12}}));
  EXPECT_EQ(Start(""), grOk);
}

TEST_F(InitGraphTest, NoDisplayIsNotDetected) {
  CopyFiles();
  host.SetDisplayAvailable(false);
  EXPECT_EQ(Start(""), grNotDetected);
  ExpectNothingChanged();
}

// Text in the small font, on a cleared screen: the pixels it sets.
std::vector<uint8_t> SmallFontSample() {
  vga.pixels.fill(0);
  SetTextStyle(SmallFont, HorizDir, 4);
  SetTextJustify(LeftText, TopText);
  OutTextXY(20, 20, "Jaque Mate");
  return std::vector<uint8_t>(vga.pixels.begin(), vga.pixels.end());
}

TEST_F(InitGraphTest, WithoutAGoodSmallFontTheTextIsWrittenInTheDefaultFont) {
  CopyFiles();
  ASSERT_EQ(Start(""), grOk);
  const std::vector<uint8_t> stroked = SmallFontSample();
  EXPECT_EQ(TextHeight("M"), 7);

  std::vector<uint8_t> font = ReadFile(dir.Path() / "LITT.CHR");
  font[200] ^= 0x40;  // damaged inside: the checksum finds it
  WriteFile(dir.Path() / "LITT.CHR", font);
  ASSERT_EQ(Start(""), grOk);  // not an error of InitGraph
  const std::vector<uint8_t> fallback = SmallFontSample();
  EXPECT_EQ(GraphResult(), grInvalidFont);
  EXPECT_NE(fallback, stroked);
  EXPECT_EQ(TextHeight("M"), 8);
  EXPECT_EQ(TextWidth("Jaque Mate"), 80);
  // Exactly the default font's text.
  vga.pixels.fill(0);
  SetTextStyle(DefaultFont, HorizDir, 1);
  OutTextXY(20, 20, "Jaque Mate");
  EXPECT_EQ(std::vector<uint8_t>(vga.pixels.begin(), vga.pixels.end()), fallback);

  fs::remove(dir.Path() / "LITT.CHR");
  ASSERT_EQ(Start(""), grOk);
  EXPECT_EQ(SmallFontSample(), fallback);
  EXPECT_EQ(GraphResult(), grFontNotFound);
  // The setting is kept as asked, so a saved and restored text style stays the same.
  TextSettingsType text;
  GetTextSettings(text);
  EXPECT_EQ(text.font, SmallFont);
  EXPECT_EQ(text.charSize, 4);
}

}  // namespace
