// Build step: the small font's stroke source (data/library/litt_strokes.txt) to LITT.CHR.
//   make_stroke_font litt_strokes.txt LITT.CHR
// The layout of LITT.CHR is in platform/graphics/library_files.h. Any error in the source
// fails the build with its line number.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/pc/graphics/library_files.h"

namespace {

using Stroke = std::vector<std::pair<int, int>>;
// Strokes and both bearings share one origin, so a point's x may be negative. Encode later
// subtracts left from every x.
struct Glyph {
  int left = 0, right = 0;
  std::vector<Stroke> strokes;
};

// What the lines read so far have defined. Only characters reach the output; shapes and marks are
// parts for compose and turn. The map keeps the characters sorted by code, so Encode writes them
// in ascending order whatever their order in the text.
struct Source {
  int units = 0, cap = 0, descent = 0;
  std::map<int, Glyph> characters;
  std::map<std::string, Glyph> shapes;
  std::map<std::string, std::vector<Stroke>> marks;
};

// Counted by main's read loop. A fault found after the loop, as in Encode, is reported with the
// number of the last line read.
int lineNumber = 0;
std::string fileName;

// Ends the program from any depth, so the parsers need no error results. main opens the output
// only after Encode returns, so a faulty source leaves an existing output file untouched.
[[noreturn]] void Fail(const std::string& why) {
  std::cerr << fileName << ":" << lineNumber << ": " << why << "\n";
  std::exit(1);
}

// "x,y x,y | x,y ..." to strokes.
std::vector<Stroke> ParseStrokes(const std::string& text) {
  // Starts with one empty stroke so that back() is valid for the first point.
  std::vector<Stroke> strokes(1);
  std::istringstream words(text);
  std::string word;
  while (words >> word) {
    if (word == "|") {
      strokes.emplace_back();
      continue;
    }
    int x, y;
    char comma;
    std::istringstream point(word);
    // The eof test rejects anything left after the second number: "3,4" passes, "3,4x" and "3,4.5"
    // do not.
    if (!(point >> x >> comma >> y) || comma != ',' || !point.eof())
      Fail("bad point \"" + word + "\"");
    strokes.back().emplace_back(x, y);
  }
  // A "|" at the start, at the end or doubled leaves an empty stroke. Dropping it here keeps
  // Encode from writing a pen-up with no points after it.
  std::erase_if(strokes, [](const Stroke& s) { return s.empty(); });
  return strokes;
}

// Codes are hexadecimal: "41" gives 65. stoi throws when there is no number at all, and the
// comparison of used with the word's length catches a bad tail such as "4G".
int ParseCode(const std::string& word) {
  std::size_t used = 0;
  int code = -1;
  try {
    code = std::stoi(word, &used, 16);
  } catch (...) { Fail("bad character code \"" + word + "\""); }
  if (used != word.size() || code < 0 || code > 255) Fail("bad character code \"" + word + "\"");
  return code;
}

// A base for compose and turn: a character code or a shape name.
const Glyph& FindBase(const Source& source, const std::string& name) {
  // Shape names are tried first, so a shape named "41" hides character 0x41 from compose and turn.
  if (auto shape = source.shapes.find(name); shape != source.shapes.end()) return shape->second;
  auto found = source.characters.find(ParseCode(name));
  if (found == source.characters.end()) Fail("no glyph \"" + name + "\" defined before");
  return found->second;
}

void AddCharacter(Source& source, int code, Glyph glyph) {
  // emplace does not replace an existing entry, so a repeated code is an error. Shapes and marks
  // are assigned instead, and there a later definition replaces the earlier one.
  if (!source.characters.emplace(code, std::move(glyph)).second) Fail("character defined twice");
}

void ParseLine(Source& source, std::string line) {
  // The comment goes first, so that a colon inside it is not taken for the start of the strokes.
  if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
  std::string strokes;
  if (auto colon = line.find(':'); colon != std::string::npos) {
    strokes = line.substr(colon + 1);
    line.erase(colon);
  }
  std::istringstream words(line);
  std::string keyword;
  if (!(words >> keyword)) return;
  if (keyword == "units" || keyword == "cap" || keyword == "descent") {
    int value = 0;
    // The lower bound matters to main, which takes 0 to mean that the line was absent. The upper
    // bound keeps the value within its single header byte.
    if (!(words >> value) || value < 1 || value > 100) Fail("bad " + keyword);
    (keyword == "units" ? source.units : keyword == "cap" ? source.cap : source.descent) = value;
  } else if (keyword == "glyph" || keyword == "shape") {
    std::string name;
    Glyph glyph;
    if (!(words >> name >> glyph.left >> glyph.right) || glyph.right < glyph.left)
      Fail("bad " + keyword);
    glyph.strokes = ParseStrokes(strokes);
    if (keyword == "glyph") AddCharacter(source, ParseCode(name), std::move(glyph));
    else source.shapes[name] = std::move(glyph);
  } else if (keyword == "mark") {
    std::string name;
    if (!(words >> name)) Fail("bad mark");
    source.marks[name] = ParseStrokes(strokes);
  } else if (keyword == "compose") {
    std::string code, base, mark;
    int dx = 0, dy = 0;
    if (!(words >> code >> base >> mark)) Fail("bad compose");
    // Both offsets are optional: what is not there stays 0.
    words >> dx >> dy;
    // A copy, so the base stays as it was. The new glyph keeps the base's bearings; the mark does
    // not widen it.
    Glyph glyph = FindBase(source, base);
    auto found = source.marks.find(mark);
    if (found == source.marks.end()) Fail("no mark \"" + mark + "\"");
    // Each stroke is copied before it is shifted, so the same mark can serve further compose lines
    // at other offsets.
    for (Stroke stroke : found->second) {
      for (auto& [x, y] : stroke) x += dx, y += dy;
      glyph.strokes.push_back(stroke);
    }
    AddCharacter(source, ParseCode(code), std::move(glyph));
  } else if (keyword == "turn") {
    std::string code, base;
    if (!(words >> code >> base)) Fail("bad turn");
    // The cap and descent lines must stand above the first turn line, because their values are
    // used at once. With left -5, right 5, cap 21 and descent 7, the point (2,-21) moves to
    // (-2,7).
    Glyph glyph = FindBase(source, base);
    // Half round: mirrored about the glyph's middle, and the capitals' top line onto the
    // descender line.
    for (Stroke& stroke : glyph.strokes)
      for (auto& [x, y] : stroke)
        x = glyph.left + glyph.right - x, y = source.descent - source.cap - y;
    AddCharacter(source, ParseCode(code), std::move(glyph));
  } else {
    Fail("unknown keyword \"" + keyword + "\"");
  }
}

// Low byte first; bits above the sixteenth are dropped, so callers must keep v in range.
void Put16(std::vector<uint8_t>& out, std::size_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

// Collects the glyph entries and the points in two separate buffers, because the header in front
// of them needs the final counts.
std::vector<uint8_t> Encode(const Source& source) {
  std::vector<uint8_t> entries, points;
  std::size_t pointCount = 0;
  for (const auto& [code, glyph] : source.characters) {
    // Counted in points of two bytes each, not in bytes.
    const std::size_t first = pointCount;
    for (std::size_t s = 0; s < glyph.strokes.size(); ++s) {
      // The pen-up takes a point's place and is counted like one: strokes of 3 and 2 points make 6
      // entries.
      if (s > 0)
        points.push_back(static_cast<uint8_t>(kPenUpMarker)), points.push_back(0), ++pointCount;
      for (auto [x, y] : glyph.strokes[s]) {
        // x is stored from the left bearing, so only the width has to be kept: with left -5, an x
        // of 2 is stored as 7.
        const int fx = x - glyph.left;
        if (fx < -127 || fx > 127 || y < -127 || y > 127) Fail("a point lies too far out");
        points.push_back(static_cast<uint8_t>(fx)), points.push_back(static_cast<uint8_t>(y));
        ++pointCount;
      }
    }
    if (glyph.right - glyph.left > 255) Fail("a glyph is too wide");
    entries.push_back(static_cast<uint8_t>(code));
    entries.push_back(static_cast<uint8_t>(glyph.right - glyph.left));
    // An index above 0xFFFF would be cut here, but the check after the loop then stops the build.
    Put16(entries, first);
    Put16(entries, pointCount - first);
  }
  if (pointCount > 0xFFFF) Fail("too many points");
  std::vector<uint8_t> out(kStrokeFontMagic, kStrokeFontMagic + 4);
  out.push_back(kStrokeFontVersion);
  out.push_back(static_cast<uint8_t>(source.units));
  out.push_back(static_cast<uint8_t>(source.cap));
  out.push_back(static_cast<uint8_t>(source.descent));
  Put16(out, source.characters.size());
  Put16(out, pointCount);
  out.insert(out.end(), entries.begin(), entries.end());
  out.insert(out.end(), points.begin(), points.end());
  // The checksum covers header, entries and points, so it is taken before its own four bytes are
  // appended, low byte first.
  const uint32_t crc = Crc32(out.data(), out.size());
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(crc >> (8 * i)));
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_stroke_font STROKES.txt LITT.CHR\n";
    return 2;
  }
  fileName = argv[1];
  std::ifstream in(argv[1]);
  if (!in) Fail("cannot read");
  Source source;
  std::string line;
  while (std::getline(in, line)) {
    ++lineNumber;
    ParseLine(source, line);
  }
  if (!source.units || !source.cap || !source.descent) Fail("units, cap and descent are needed");
  if (source.characters.empty()) Fail("no glyphs");
  const std::vector<uint8_t> bytes = Encode(source);
  // Binary mode keeps bytes equal to a newline from being translated on Windows.
  std::ofstream out(argv[2], std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return out ? 0 : 1;
}
