// One-off converter: a Hershey font in the .jhf text layout (glyphs for ASCII 32 onwards, one
// a line: a 5-column number, a 3-column count of coordinate pairs, then the pairs, each
// character meaning its code minus 'R'; the first pair is the left and right bearing, " R"
// lifts the pen; y runs downwards with the baseline at 9) to the glyph lines of the small
// font's stroke source (data/library/litt_strokes.txt), y counted from the baseline.
//   jhf_to_strokes rowmans.jhf > glyphs.txt
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: jhf_to_strokes FONT.jhf\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  constexpr int kBaseline = 9;
  std::string line;
  int code = 32;
  while (std::getline(in, line)) {
    if (line.size() < 8) continue;
    const int pairs = std::stoi(line.substr(5, 3));
    std::string data = line.substr(8);
    // Long glyphs continue on the next lines.
    std::string more;
    while (static_cast<int>(data.size()) < 2 * pairs && std::getline(in, more)) data += more;
    if (static_cast<int>(data.size()) < 2 * pairs) {
      std::cerr << "glyph " << code << " is cut short\n";
      return 1;
    }
    const int left = data[0] - 'R', right = data[1] - 'R';
    std::printf("glyph %02X %d %d :", code, left, right);
    for (int i = 1; i < pairs; ++i) {
      const char cx = data[2 * i], cy = data[2 * i + 1];
      if (cx == ' ' && cy == 'R') {
        std::printf(" |");
        continue;
      }
      std::printf(" %d,%d", cx - 'R', cy - 'R' - kBaseline);
    }
    std::printf("  # %c\n", code);
    ++code;
  }
  return 0;
}
