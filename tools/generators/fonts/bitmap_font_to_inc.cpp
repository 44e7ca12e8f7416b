// Build step: the readable 8 x 8 font text (default_font.txt) to a C++ initialiser, one
// glyph of 8 row bytes per line (the leftmost pixel in the top bit).
//   bitmap_font_to_inc default_font.txt default_font.inc
// Any deviation from the layout (a glyph out of order, a row of the wrong length or with
// other characters, fewer or more than 256 glyphs) fails the build with the line number.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: bitmap_font_to_inc FONT.txt OUT.inc\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << argv[1] << ": cannot read\n";
    return 1;
  }
  std::string out = "// Made from default_font.txt by bitmap_font_to_inc; do not edit.\n";
  std::string line;
  int lineNumber = 0, code = -1, row = 8;
  unsigned char rows[8] = {};
  auto fail = [&](const char* why) {
    std::cerr << argv[1] << ":" << lineNumber << ": " << why << "\n";
    return 1;
  };
  while (std::getline(in, line)) {
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || (line[0] == '#' && line.find_first_not_of("#.") != std::string::npos))
      continue;
    if (line.rfind("code ", 0) == 0) {
      if (row != 8) return fail("glyph has fewer than 8 rows");
      unsigned value = 0;
      if (std::sscanf(line.c_str() + 5, "%2x", &value) != 1) return fail("bad code");
      if (static_cast<int>(value) != code + 1) return fail("glyphs out of order");
      code = static_cast<int>(value);
      row = 0;
      continue;
    }
    if (code < 0 || row == 8) return fail("row outside a glyph");
    if (line.size() != 8 || line.find_first_not_of("#.") != std::string::npos)
      return fail("a row is 8 of '#' and '.'");
    unsigned char bits = 0;
    for (int i = 0; i < 8; ++i)
      if (line[i] == '#') bits |= static_cast<unsigned char>(0x80 >> i);
    rows[row++] = bits;
    if (row == 8) {
      char text[96];
      std::snprintf(text, sizeof text,
                    "{0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X},  // %02X\n",
                    rows[0], rows[1], rows[2], rows[3], rows[4], rows[5], rows[6], rows[7], code);
      out += text;
    }
  }
  if (code != 255 || row != 8) return fail("the font needs all 256 glyphs");
  std::ofstream(argv[2]) << out;
  return 0;
}
