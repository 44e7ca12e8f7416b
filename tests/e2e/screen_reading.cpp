/*
 * Turns a screenshot of 640 by 480 pixels into colour indices and compares areas of it, pixel by
 * pixel, with what they should hold. The expected pixels have two sources: the piece pictures,
 * decoded once and kept, and Drawn, which resets a scratch machine on each call, lets a callback
 * draw and reads the area back. The checks of the message box join both kinds through AllOf, so
 * one result can report several failed parts. The rest matches closing text, puts tones into a
 * comparable form and builds click scripts from the same square geometry that the board checks
 * use.
 */
#include "tests/e2e/screen_reading.h"

#include <array>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>

#include "platform/pc/graph.h"
#include "platform/pc/machine.h"
#include "platform/pc/vga.h"
#include "tests/support/script_run.h"

namespace {

// The start palette in 6-bit components, colour by colour.
constexpr uint8_t kStartPalette[16][3] = {
    {0, 0, 0},   {0, 0, 32},   {0, 32, 0},   {0, 32, 32},  {32, 0, 0}, {32, 0, 32},
    {32, 32, 0}, {48, 48, 48}, {32, 32, 32}, {0, 0, 63},   {0, 63, 0}, {0, 63, 63},
    {63, 0, 0},  {63, 0, 63},  {63, 63, 0},  {63, 63, 63},
};
constexpr uint8_t kDarkGrey = 8, kLightGrey = 7;
// Indexed by side, 0 for White and 1 for Black. The checks draw these words into the expected
// pixels, so the spelling must match the screen to the letter.
const char* const kSideNames[2] = {"Blancas", "Negras"};

// Packs red, green and blue from the high byte down. Indices looks up screenshot pixels by this
// exact value, so the layout must stay that of Screenshot::rgb.
uint32_t StartRgb(int colour) {
  const uint8_t* c = kStartPalette[colour];
  return (uint32_t{ExpandComponent(c[0])} << 16) | (uint32_t{ExpandComponent(c[1])} << 8) |
         ExpandComponent(c[2]);
}

// The twelve pictures of the piece file, decoded here from its format: an 11-byte header,
// then two pixels a byte, the high four bits first.
const std::vector<uint8_t>& PiecePictures() {
  // Static, so the file is read and decoded on the first call and later calls share the result.
  static const std::vector<uint8_t> pictures = [] {
    std::ifstream file(DistDirectory() + "/quadrivo.pie", std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
    std::vector<uint8_t> pixels(12 * 1089, 0);
    // Stops at the end of the file or of the 13068 pixels, whichever comes first; pixels the file
    // does not reach stay 0. A picture has 33 x 33 = 1089 pixels, an odd number, so pictures do
    // not all begin on a byte: the second starts in the low four bits of packed byte 544.
    for (std::size_t n = 0; 11 + n < bytes.size() && 2 * n < pixels.size(); ++n) {
      pixels[2 * n] = bytes[11 + n] >> 4;
      if (2 * n + 1 < pixels.size()) pixels[2 * n + 1] = bytes[11 + n] & 15;
    }
    return pixels;
  }();
  return pictures;
}

// White's pieces are positive and Black's negative, with the same number for the same kind. The
// checks derive the picture's place in the file from this sign and number.
int PieceCodeOf(char letter) {
  static const std::map<char, int> codes = {{'P', 1},  {'R', 2},  {'N', 3},  {'B', 4},
                                            {'Q', 5},  {'K', 6},  {'p', -1}, {'r', -2},
                                            {'n', -3}, {'b', -4}, {'q', -5}, {'k', -6}};
  auto found = codes.find(letter);
  return found == codes.end() ? 99 : found->second;
}

::testing::AssertionResult CellShows(const ScreenIndices& screen, int column, int row, int code) {
  // A square is 40 pixels wide and its cell 34, which leaves a border of 3 on every side. The
  // cursor frame occupies that border, so a framed square still passes. For e2 the square starts
  // at (200, 330) and the cell at (203, 333).
  const int x0 = SquareLeft(column) + 3, y0 = SquareTop(row) + 3;
  const uint8_t background = SquareColour(column, row);
  // The pictures alternate White and Black for each kind: code 1 gives 0, -1 gives 1, 6 gives 10
  // and -6 gives 11. Code 0 gives -1, which is never used because the loop tests the code before
  // it reads a picture.
  const int k = code > 0 ? 2 * (code - 1) : 2 * -code - 1;
  for (int i = 0; i < 34; ++i) {
    for (int j = 0; j < 34; ++j) {
      uint8_t want = background;
      // The picture covers 33 of the cell's 34 rows and columns, so the last row and column must
      // show the square's colour. Picture value 3 is the transparent one and lets the background
      // stand.
      if (code != 0 && i < 33 && j < 33 && PiecePictures()[1089 * k + 33 * i + j] != 3)
        want = PiecePictures()[1089 * k + 33 * i + j];
      if (screen.At(x0 + j, y0 + i) != want) {
        return ::testing::AssertionFailure()
               << "square " << char('a' + column - 1) << row << " should show piece " << code
               << ": pixel (" << x0 + j << ", " << y0 + i << ") is "
               << int(screen.At(x0 + j, y0 + i)) << ", not " << int(want);
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// Collects the failures of several area checks into one result.
::testing::AssertionResult AllOf(std::initializer_list<::testing::AssertionResult> results) {
  // Gathers the messages instead of stopping at the first failure, so one run shows everything
  // that is wrong. No message at all counts as success, so each failing result passed in needs a
  // text.
  std::string failures;
  for (const auto& r : results) {
    if (!r) failures += std::string(r.message()) + "\n";
  }
  if (failures.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << failures;
}

::testing::AssertionResult Named(const char* what, ::testing::AssertionResult r) {
  if (r) return r;
  return ::testing::AssertionFailure() << what << ": " << r.message();
}

}  // namespace

ScreenIndices Indices(const Screenshot& shot) {
  std::map<uint32_t, uint8_t> index;
  // Counts down so that, if two palette entries ever had the same colour, the lower index would be
  // written last and win.
  for (int c = 15; c >= 0; --c) index[StartRgb(c)] = static_cast<uint8_t>(c);
  ScreenIndices screen;
  // Filled beforehand, so pixels of a foreign colour, and those missing from a screenshot that is
  // too small, equal no palette index.
  screen.pixels.assign(640 * 480, kNoColour);
  for (std::size_t i = 0; i < shot.rgb.size() && i < screen.pixels.size(); ++i) {
    auto found = index.find(shot.rgb[i]);
    if (found != index.end()) screen.pixels[i] = found->second;
  }
  return screen;
}

ScreenIndices ShotFile(const std::string& path) {
  const Screenshot shot = ReadPng(path);
  // Does not end the test: the caller still gets a full-sized ScreenIndices and can call At on it.
  EXPECT_EQ(shot.rgb.size(), 640u * 480u) << "no screenshot " << path;
  return Indices(shot);
}

// Columns count from 1, so "e2" gives 5. The name must have a lower-case letter followed by a
// digit.
int SquareColumn(std::string_view square) { return square[0] - 'a' + 1; }
int SquareRow(std::string_view square) { return square[1] - '0'; }
int SquareLeft(int column) { return 40 * column; }
// Rows count upwards while y grows downwards: row 1 starts at y 370 and row 8 at y 90.
int SquareTop(int row) { return 410 - 40 * row; }
// The square a1 has the sum 2 and so colour 9; its neighbours have odd sums and colour 11.
uint8_t SquareColour(int column, int row) { return (column + row) % 2 ? 11 : 9; }

::testing::AssertionResult BoardShows(const ScreenIndices& screen, std::string_view placement) {
  int row = 8, column = 1;
  std::string failures;
  // Walks the placement with column pointing at the next square to check. In "4P3" the digit
  // checks columns 1 to 4 as empty, the letter checks column 5, and the last digit checks 6 to 8.
  // CellShows reports the first wrong pixel of a square, and the walk goes on to the others.
  for (char c : placement) {
    if (c == '/') {
      --row;
      column = 1;
    } else if ('1' <= c && c <= '8') {
      for (int n = 0; n < c - '0'; ++n, ++column) {
        if (auto r = CellShows(screen, column, row, 0); !r)
          failures += std::string(r.message()) + "\n";
      }
    } else {
      if (auto r = CellShows(screen, column, row, PieceCodeOf(c)); !r)
        failures += std::string(r.message()) + "\n";
      ++column;
    }
  }
  if (failures.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << failures;
}

::testing::AssertionResult PieceShows(const ScreenIndices& screen, int code, int x, int y,
                                      uint8_t background, Area skip) {
  const int k = code > 0 ? 2 * (code - 1) : 2 * -code - 1;
  for (int i = 0; i < 33; ++i) {
    for (int j = 0; j < 33; ++j) {
      const int px = x + j, py = y + i;
      // The default area ends at -1, before it begins, so no pixel of the screen falls inside it
      // and nothing is skipped.
      if (skip.x1 <= px && px <= skip.x2 && skip.y1 <= py && py <= skip.y2) continue;
      const uint8_t v = PiecePictures()[1089 * k + 33 * i + j];
      const uint8_t want = v == 3 ? background : v;
      if (screen.At(px, py) != want) {
        return ::testing::AssertionFailure()
               << "piece " << code << " at (" << x << ", " << y << "): pixel (" << px << ", " << py
               << ") is " << int(screen.At(px, py)) << ", not " << int(want);
      }
    }
  }
  return ::testing::AssertionSuccess();
}

bool FramedAt(const ScreenIndices& screen, std::string_view square) {
  const int x0 = SquareLeft(SquareColumn(square)), y0 = SquareTop(SquareRow(square));
  // The thick frame's three rows and columns on every side, at their middles.
  for (int d = 0; d < 3; ++d) {
    // For e2 this reads x 220 at y 330 to 332 and 367 to 369, and y 350 at x 200 to 202 and 237 to
    // 239. One pixel of another colour means no frame.
    if (screen.At(x0 + 20, y0 + d) != 12 || screen.At(x0 + 20, y0 + 37 + d) != 12 ||
        screen.At(x0 + d, y0 + 20) != 12 || screen.At(x0 + 37 + d, y0 + 20) != 12)
      return false;
  }
  return true;
}

std::vector<uint8_t> Drawn(Area area, uint8_t background, const std::function<void()>& draw) {
  // Static, so the host outlives the call and serves every later drawing.
  static HeadlessHost scratch;
  MachineOptions options;
  options.directory = DistDirectory();
  ResetMachine(scratch, options);
  int driver = VGA, mode = VGAHi;
  InitGraph(driver, mode, "");
  EXPECT_EQ(GraphResult(), grOk) << "the scratch machine has no graphics";
  // The fill, the callback and VgaPixel are given no machine, so they must follow the reset and
  // InitGraph, in this order. The fill has to come before the callback, or it would cover the
  // drawing.
  SetFillStyle(SolidFill, background);
  Bar(area.x1, area.y1, area.x2, area.y2);
  draw();
  std::vector<uint8_t> pixels;
  // Row by row, left to right, corners included: AreaShows computes its index into the result from
  // this order.
  for (int y = area.y1; y <= area.y2; ++y) {
    for (int x = area.x1; x <= area.x2; ++x) pixels.push_back(VgaPixel(x, y));
  }
  return pixels;
}

::testing::AssertionResult AreaShows(const ScreenIndices& screen, Area area,
                                     const std::vector<uint8_t>& expected) {
  // Both corners belong to the area, hence the 1. The expected pixels must come from an area of
  // the same size, since the index is not checked against their number.
  const int width = area.x2 - area.x1 + 1;
  int differing = 0, firstX = 0, firstY = 0, shown = 0, wanted = 0;
  for (int y = area.y1; y <= area.y2; ++y) {
    for (int x = area.x1; x <= area.x2; ++x) {
      const uint8_t want = expected[(y - area.y1) * width + (x - area.x1)];
      // The count goes up for each differing pixel, but only the first one finds it at 0 and is
      // kept for the message.
      if (screen.At(x, y) != want && differing++ == 0) {
        firstX = x;
        firstY = y;
        shown = screen.At(x, y);
        wanted = want;
      }
    }
  }
  if (differing == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << differing << " pixels differ, the first at (" << firstX << ", " << firstY
         << "): " << shown << " instead of " << wanted;
}

int CountColour(const ScreenIndices& screen, Area area, uint8_t colour) {
  int n = 0;
  for (int y = area.y1; y <= area.y2; ++y) {
    for (int x = area.x1; x <= area.x2; ++x) n += screen.At(x, y) == colour;
  }
  return n;
}

::testing::AssertionResult StatusLineReads(const ScreenIndices& screen, std::string_view text) {
  const Area line{8, 459, 630, 472};
  const std::string copy(text);
  // The whole strip is compared, not just the letters, so remains of a longer earlier text fail
  // the check too.
  return Named("status line", AreaShows(screen, line, Drawn(line, kLightGrey, [&] {
                                          SmallText(15, 459, 4, LeftText, TopText, 0, copy);
                                        })));
}

::testing::AssertionResult TurnBoxShows(const ScreenIndices& screen, int moveNumber, int side) {
  const Area box{457, 115, 593, 130};
  // Number, five spaces and side name form one text, as in "1     Negras". It must be drawn in one
  // piece to land on the same pixels.
  const std::string text = std::to_string(moveNumber) + "     " + kSideNames[side];
  return Named("turn box", AreaShows(screen, box, Drawn(box, side == 0 ? 15 : 0, [&] {
                                       SmallText(460, 125, 4, LeftText, BottomText,
                                                 side == 0 ? 0 : 15, text);
                                     })));
}

::testing::AssertionResult MoveListShows(const ScreenIndices& screen,
                                         const std::vector<ListRow>& rows) {
  const Area list{420, 175, 590, 340};
  return Named("move list", AreaShows(screen, list, Drawn(list, kLightGrey, [&] {
                                        for (std::size_t r = 0; r < rows.size(); ++r) {
                                          // Rows are 15 pixels apart, so eleven fit, from y 175 to
                                          // 325; a twelfth would begin at 340, the area's last
                                          // line.
                                          const int y = 175 + 15 * static_cast<int>(r);
                                          SmallText(420, y, 4, LeftText, TopText, 0,
                                                    std::to_string(rows[r].number));
                                          SmallText(460, y, 4, LeftText, TopText, 0, rows[r].white);
                                          SmallText(540, y, 4, LeftText, TopText, 0, rows[r].black);
                                        }
                                      })));
}

::testing::AssertionResult TurnMessageShows(const ScreenIndices& screen, int side, int piece) {
  // The piece covers x 415 to 447 and the arrow's area begins at 445, so the arrow may lie over
  // the piece's last three columns. They are left out of the comparison, and the arrow itself is
  // not checked.
  const Area arrow{445, 370, 476, 398}, texts{488, 362, 598, 408};
  return Named("turn message", AllOf({PieceShows(screen, piece, 415, 368, kDarkGrey, arrow),
                                      AreaShows(screen, texts, Drawn(texts, kDarkGrey, [&] {
                                                  SmallText(490, 380, 4, LeftText, BottomText, 15,
                                                            "Juegan las fichas");
                                                  SmallText(490, 395, 4, LeftText, BottomText, 15,
                                                            std::string(kSideNames[side]) + ".");
                                                }))}));
}

::testing::AssertionResult CheckMessageShows(const ScreenIndices& screen, int sideInCheck,
                                             int checkingPiece) {
  const Area sign{449, 371, 478, 400}, texts{514, 362, 598, 408};
  ::testing::AssertionResult flash = ::testing::AssertionSuccess();
  // The sign is not compared pixel by pixel; at least 80 of its 900 pixels must have colour 14.
  if (CountColour(screen, sign, 14) < 80) flash = ::testing::AssertionFailure() << "no check sign";
  const auto words = [] {
    // Drawn twice, the second time one pixel to the right and one up, which thickens the strokes.
    // The expected pixels need both.
    SmallText(515, 396, 6, LeftText, BottomText, 11, "Jaque!");
    SmallText(516, 395, 6, LeftText, BottomText, 11, "Jaque!");
  };
  return Named("check message",
               AllOf({PieceShows(screen, sideInCheck == 0 ? 6 : -6, 415, 368, kDarkGrey),
                      PieceShows(screen, checkingPiece, 480, 368, kDarkGrey), flash,
                      AreaShows(screen, texts, Drawn(texts, kDarkGrey, words))}));
}

::testing::AssertionResult MateMessageShows(const ScreenIndices& screen, int winner) {
  // The star's area overlaps the king, which covers x 415 to 447 and y 368 to 400. PieceShows
  // therefore skips it, and the star is judged by its count of colour 14 alone.
  const Area star{427, 374, 458, 405}, texts{460, 362, 598, 408};
  ::testing::AssertionResult gold = ::testing::AssertionSuccess();
  if (CountColour(screen, star, 14) < 40) gold = ::testing::AssertionFailure() << "no gold star";
  const auto words = [winner] {
    const char* const mate = "Jaque Mate...!";
    SmallText(465, 380, 6, LeftText, BottomText, 10, mate);
    SmallText(466, 381, 6, LeftText, BottomText, 10, mate);
    SmallText(465, 397, 4, LeftText, BottomText, 15,
              "Ganan las " + std::string(kSideNames[winner]) + ".");
  };
  return Named("mate message",
               AllOf({PieceShows(screen, winner == 0 ? 6 : -6, 415, 368, kDarkGrey, star), gold,
                      AreaShows(screen, texts, Drawn(texts, kDarkGrey, words))}));
}

namespace {
// The year is matched as any four digits in a row within the last line, so the pattern does not
// depend on a particular one.
const char* const kClosingLines = "\n[^\n]+\n\n[^\n]*[0-9]{4}[^\n]*\n";
}  // namespace

bool EndsInClosingLines(const std::string& out) {
  return std::regex_search(out, std::regex(std::string(kClosingLines) + "$"));
}

bool IsClosingLines(const std::string& out) {
  // regex_match must consume the entire output, so a single character before or after the closing
  // lines makes this false.
  return std::regex_match(out, std::regex(kClosingLines));
}

std::string ToneList(const std::vector<ToneRecord>& tones) {
  std::string list;
  for (const ToneRecord& t : tones) {
    if (!list.empty()) list += " ";
    // A stream writes a whole floating-point duration as "300", where std::to_string would write
    // "300.000000" and no longer match lists such as CheckTones.
    std::ostringstream item;
    item << t.frequency_hz << "/" << t.duration_ms;
    list += item.str();
  }
  return list;
}

std::vector<ToneRecord> ReadToneFile(const std::string& path) {
  std::vector<ToneRecord> tones;
  std::ifstream file(path);
  EXPECT_TRUE(file.good()) << "no tone file " << path;
  // One record is reused for all lines. Reading stops at the end of the file or at the first field
  // that is not a number, and an incomplete last record is not added.
  ToneRecord t{};
  while (file >> t.start_ms >> t.frequency_hz >> t.duration_ms) tones.push_back(t);
  return tones;
}

std::string CheckTones() { return "1500/300 1200/300"; }

std::string FanfareTones() {
  std::string list;
  // Twenty falling tones, from 575/30 for i = 1 to 100/30 for i = 20. Each brings its own trailing
  // space, so the last tone follows without one and the text has the form ToneList gives.
  for (int i = 1; i <= 20; ++i) list += std::to_string(600 - 25 * i) + "/30 ";
  return list + "400/80";
}

std::string ClickMoves(std::string_view moves) {
  std::string script;
  std::istringstream words{std::string(moves)};
  std::string move;
  while (words >> move) {
    for (int half = 0; half < 2; ++half) {
      // The first two characters are the square to leave and the next two the square to reach, so
      // each move needs four.
      const std::string_view square = std::string_view(move).substr(2 * half, 2);
      // Adding 20 aims at the middle of the square: "e2e4" clicks at 220 350 and then at 220 270.
      script += "click " + std::to_string(SquareLeft(SquareColumn(square)) + 20) + " " +
                std::to_string(SquareTop(SquareRow(square)) + 20) + "\nwait 100\n";
    }
  }
  return script;
}
