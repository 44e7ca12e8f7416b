// Every data file missing, empty, truncated, filled with random bytes, replaced by a folder
// or unreadable, each a run of the real tool through a short game: start, a refused move,
// a check, a mate, the about box. Each ends as the table in docs/proof-under-load.md says,
// never in a crash, a hang or a sanitizer's report.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "tests/bad_inputs/bad_input_run.h"

namespace {

// Clicks on squares by column and row, 1..8.
std::string Click(int column, int row) {
  return "click " + std::to_string(40 * column + 20) + " " + std::to_string(430 - 40 * row) + "\n";
}
std::string Move(int c1, int r1, int c2, int r2) {
  return Click(c1, r1) + Click(c2, r2) + "wait 700\n";
}

// A shot with the pointer out of the way of the board and the message box.
std::string Shot(const std::string& name) { return "move 620 300\nwait 50\nshot " + name + "\n"; }

// Every picture is shown once: the main screen (toolbar strip, window icon, turn message), a
// refused move, a check, a mate and the about box.
const std::string kGameScript =
    "wait 300\n" + Shot("start.png") + Click(1, 1) + Click(1, 4) + "wait 300\n" +
    Shot("refused.png") + Click(1, 1) + Move(5, 2, 5, 4) + Move(6, 7, 6, 6) + Move(4, 1, 8, 5) +
    Shot("check.png") + "key Ctrl-N\nwait 100\n" + Move(6, 2, 6, 3) + Move(5, 7, 5, 5) +
    Move(7, 2, 7, 4) + Move(4, 8, 8, 4) + "wait 700\n" + Shot("mate.png") +
    "key F1\nwait 1500\nshot about.png\nkey Space\nwait 100\nkey Esc\n";

// ReadError: a file that opens but fails to read (a link to this process's own memory, whose
// first pages are never mapped).
enum class Damage {
  Missing,
  Empty,
  Truncated,
  Random,
  RandomPixels,
  Folder,
  Unreadable,
  ReadError
};

// Where a truncated file ends, by the kind of file: a label for the test's name and the length.
struct Truncation {
  const char* label;
  std::size_t (*length)(std::size_t size);
};
const std::vector<Truncation> kPieceTruncations{
    {"InTheHeader", [](std::size_t) -> std::size_t { return 5; }},
    {"AfterTheHeader", [](std::size_t) -> std::size_t { return 11; }},
    {"InTheFirstPicture", [](std::size_t) -> std::size_t { return 11 + 545; }},
    {"Halfway", [](std::size_t size) { return size / 2; }},
    {"OneByteShort", [](std::size_t size) { return size - 1; }}};
const std::vector<Truncation> kBitmapTruncations{
    {"InTheFileHeader", [](std::size_t) -> std::size_t { return 10; }},
    {"BeforeTheHeight", [](std::size_t) -> std::size_t { return 20; }},
    {"AfterTheColourTable", [](std::size_t) -> std::size_t { return 118; }},
    {"Halfway", [](std::size_t size) { return (118 + size) / 2; }},
    {"OneByteShort", [](std::size_t size) { return size - 1; }}};
const std::vector<Truncation> kLibraryTruncations{
    {"AtOneByte", [](std::size_t) -> std::size_t { return 1; }},
    {"InTheHeader", [](std::size_t) -> std::size_t { return 5; }},
    {"Halfway", [](std::size_t size) { return size / 2; }},
    {"OneByteShort", [](std::size_t size) { return size - 1; }}};

const std::vector<Truncation>& TruncationsOf(const std::string& file) {
  if (file == "quadrivo.pie") return kPieceTruncations;
  if (file == "EGAVGA.BGI" || file == "LITT.CHR") return kLibraryTruncations;
  return kBitmapTruncations;
}

struct DataCase {
  std::string file;
  Damage damage;
  std::size_t which = 0;  // the truncation, or the random seed

  std::size_t Length() const {
    return TruncationsOf(file)[which].length(fs::file_size(fs::path(Setup().dataDir) / file));
  }
  std::string Name() const {
    static const char* const kNames[] = {"Missing",      "Empty",   "Truncated",  "RandomBytes",
                                         "RandomPixels", "AFolder", "Unreadable", "ReadError"};
    std::string name;
    for (char c : file) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    name += std::string("_") + kNames[static_cast<int>(damage)];
    if (damage == Damage::Truncated) name += TruncationsOf(file)[which].label;
    if (damage == Damage::Random || damage == Damage::RandomPixels) name += std::to_string(which);
    return name;
  }
};

bool IsPicture(const std::string& file) {
  return file != "quadrivo.pie" && file != "EGAVGA.BGI" && file != "LITT.CHR";
}

// Each file gets bytes of its own.
uint32_t Seed(const DataCase& c) {
  return static_cast<uint32_t>(std::hash<std::string>{}(c.file)) + static_cast<uint32_t>(c.which);
}

void Damaged(const DataFolder& folder, const DataCase& c) {
  const fs::path path = folder / c.file;
  const Bytes original = ReadBytes(path);
  switch (c.damage) {
    case Damage::Missing: fs::remove(path); break;
    case Damage::Empty: WriteBytes(path, {}); break;
    case Damage::Truncated:
      WriteBytes(path, Bytes(original.begin(), original.begin() + c.Length()));
      break;
    case Damage::Random: WriteBytes(path, RandomBytes(original.size(), Seed(c))); break;
    case Damage::RandomPixels: {
      // The headers as they are, the pixels noise.
      const std::size_t header = c.file == "quadrivo.pie" ? 11 : 118;
      Bytes bytes = RandomBytes(original.size(), Seed(c));
      std::copy(original.begin(), original.begin() + header, bytes.begin());
      WriteBytes(path, bytes);
      break;
    }
    case Damage::Folder:
      fs::remove(path);
      fs::create_directory(path);
      break;
    case Damage::Unreadable: MakeUnreadable(path); break;
    case Damage::ReadError:
      fs::remove(path);
      fs::create_symlink("/proc/self/mem", path);
      break;
  }
}

// The file with the bytes it lacks filled in as the readers take them: colour index 0 in a
// bitmap, the transparent colour 3 in the piece file.
void FilledIn(const DataFolder& folder, const DataCase& c) {
  const fs::path path = folder / c.file;
  Bytes bytes = ReadBytes(path);
  const std::size_t full = bytes.size();
  bytes.resize(c.damage == Damage::Empty ? 0 : c.Length());
  bytes.resize(full, c.file == "quadrivo.pie" ? 0x33 : 0x00);
  WriteBytes(path, bytes);
}

// The picture as a blank: the same size with every pixel in its transparent colour, so the
// screen shows what lies beneath. A window icon is made 40 pixels wide, a width the title bar
// does not draw, which is what becomes of a title without its icon file.
void BlankPicture(const DataFolder& folder, const std::string& file) {
  const fs::path path = folder / file;
  Bytes bytes = ReadBytes(path);
  const bool windowIcon = file == "quadrivo.ico" || file == "win.ico";
  if (windowIcon) bytes[18] = 40, bytes[19] = 0;
  const unsigned width = bytes[18] | bytes[19] << 8, height = bytes[22] | bytes[23] << 8;
  const unsigned rowBytes = (width + 7) / 8 * 4;
  // File colour indices that the colour map turns into each picture's transparent colour.
  const uint8_t index = file == "quadrivo.bar" ? 7 : file == "credits.log" ? 0 : 6;
  bytes.resize(118);
  bytes.resize(118 + rowBytes * height, static_cast<uint8_t>(index << 4 | index));
  WriteBytes(path, bytes);
}

// The piece file with every pixel 0: what the image store holds when no file fills it.
void BlackPieces(const DataFolder& folder) {
  WriteBytes(folder / "quadrivo.pie", Bytes(11 + 6535, 0));
}

ToolOutcome RunGame(const DataFolder& folder, bool unprivileged = false) {
  return RunTool(folder.Path(), kGameScript, unprivileged);
}

ToolOutcome RunWith(void (*prepare)(const DataFolder&, const DataCase&), const DataCase& c) {
  DataFolder folder;
  prepare(folder, c);
  return RunGame(folder);
}

// Cases are named in reports, not dumped as bytes.
void PrintTo(const DataCase& c, std::ostream* out) { *out << c.Name(); }

class DataFileTest : public ::testing::TestWithParam<DataCase> {};

// A run's screenshots against a reference run's, both having played the whole game.
void ExpectLike(const ToolOutcome& run, const ToolOutcome& reference, const char* what) {
  ASSERT_TRUE(reference.EndedNormally())
      << "the reference run (" << what << ") failed: " << reference.err;
  EXPECT_TRUE(run.EndedNormally()) << run.exitCode << "\n" << run.out << run.err;
  EXPECT_EQ(CompareShots(run, reference), "") << "against " << what;
}

TEST_P(DataFileTest, EndsAsItShould) {
  const DataCase& c = GetParam();
  if (c.damage == Damage::Unreadable && !UnreadableFilesCanBeMade())
    GTEST_SKIP() << "running as root, and the user nobody cannot be made to run the tool on a "
                    "file it may not read: a file without read permission would still be read";
  DataFolder folder;
  Damaged(folder, c);
  const ToolOutcome run = RunGame(folder, c.damage == Damage::Unreadable);
  ASSERT_EQ(run.Trouble(), "");
  RecordProperty("exit_code", run.exitCode);

  const bool picture = IsPicture(c.file);
  DataFolder normalFolder;
  const ToolOutcome normal = RunGame(normalFolder);
  ASSERT_TRUE(normal.EndedNormally()) << "the run with every file as built failed: " << normal.err;
  ASSERT_EQ(normal.shots.size(), 5u);
  if (c.file == "win.ico") {
    // The main screen names its own icon before the first window is drawn: win.ico is never read.
    ExpectLike(run, normal, "the run with every file as built");
    return;
  }
  if (c.damage == Damage::Unreadable || c.damage == Damage::ReadError) {
    // The library's files are unusable, as damaged ones are; the program's own files end it
    // with the run-time error of the failure: access denied (5) or a read fault (100).
    if (c.file == "LITT.CHR") {
      ExpectLike(
          run, RunWith([](const DataFolder& f, const DataCase&) { fs::remove(f / "LITT.CHR"); }, c),
          "the run without the font file");
    } else if (c.file == "EGAVGA.BGI") {
      EXPECT_EQ(run.exitCode, 1);
      EXPECT_EQ(run.out, "Error Gr\u00e1fico: Archivos *.BGI o *.CHR no encontrados\nError -4\n");
    } else {
      const int code = c.damage == Damage::Unreadable ? 5 : 100;
      EXPECT_EQ(run.exitCode, code);
      EXPECT_NE(run.err.find("Runtime error " + std::to_string(code)), std::string::npos)
          << run.err;
      EXPECT_FALSE(run.EndedNormally());
    }
    return;
  }
  if (c.file == "EGAVGA.BGI") {
    if (c.damage == Damage::Missing || c.damage == Damage::Folder) {
      // Not found: the prompt, whose line input meets the end of the input as the break key.
      EXPECT_EQ(run.exitCode, 255);
      EXPECT_EQ(run.out,
                "Error Gr\u00e1fico: Archivos *.BGI o *.CHR no encontrados\n"
                "Directorio *.BGI o <Ctrl-C> para salir: ^C\n");
    } else {
      EXPECT_EQ(run.exitCode, 1);
      EXPECT_EQ(run.out, "Error Gr\u00e1fico: Archivos *.BGI o *.CHR no encontrados\nError -4\n");
      EXPECT_TRUE(run.shots.empty()) << "the graphics mode was never on";
    }
    return;
  }
  if (c.file == "LITT.CHR") {
    // Without a good font file every text is written in the 8 x 8 font instead.
    const ToolOutcome noFont =
        RunWith([](const DataFolder& f, const DataCase&) { fs::remove(f / "LITT.CHR"); }, c);
    ExpectLike(run, noFont, "the run without the font file");
    EXPECT_NE(CompareShots(noFont, normal), "") << "the stand-in font looks like the small font";
    return;
  }
  if (c.damage == Damage::RandomPixels) {
    EXPECT_TRUE(run.EndedNormally()) << run.exitCode << "\n" << run.err;  // noise, drawn
    return;
  }
  if (c.damage == Damage::Random) {
    // Any bytes are pictures; a bitmap header may also ask for bands larger than the heap.
    if (picture && run.exitCode == 203) {
      EXPECT_NE(run.err.find("Runtime error 203"), std::string::npos) << run.err;
    } else {
      EXPECT_TRUE(run.EndedNormally()) << run.exitCode << "\n" << run.err;
    }
    return;
  }
  if (c.file == "quadrivo.pie" && (c.damage == Damage::Missing || c.damage == Damage::Folder)) {
    // The image store stays as the heap gave it, all zeros: every piece a black square.
    ExpectLike(run, RunWith([](const DataFolder& f, const DataCase&) { BlackPieces(f); }, c),
               "black pieces");
    return;
  }
  if (c.damage == Damage::Truncated || (c.file == "quadrivo.pie" && c.damage == Damage::Empty)) {
    ExpectLike(run, RunWith(FilledIn, c), "the file with the bytes it lacks filled in");
    return;
  }
  // Missing, empty or a folder: the picture's place stays blank.
  const ToolOutcome blank =
      RunWith([](const DataFolder& f, const DataCase& d) { BlankPicture(f, d.file); }, c);
  ExpectLike(run, blank, "a blank picture");
  EXPECT_NE(CompareShots(blank, normal), "") << "the picture is not seen in the game";
}

std::vector<DataCase> AllCases() {
  std::vector<DataCase> cases;
  for (const std::string& file : kDataFiles) {
    for (Damage d :
         {Damage::Missing, Damage::Empty, Damage::Folder, Damage::Unreadable, Damage::ReadError})
      cases.push_back({file, d});
    for (std::size_t t = 0; t < TruncationsOf(file).size(); ++t)
      cases.push_back({file, Damage::Truncated, t});
    for (std::size_t seed : {1, 2, 3}) cases.push_back({file, Damage::Random, seed});
    if (IsPicture(file) || file == "quadrivo.pie") cases.push_back({file, Damage::RandomPixels, 1});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(BadInputs, DataFileTest, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<DataCase>& test) {
                           return test.param.Name();
                         });

}  // namespace
