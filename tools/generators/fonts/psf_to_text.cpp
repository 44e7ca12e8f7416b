// One-off converter: an 8 x 8 PSF1 console font (uncompressed) with a Unicode table, to the
// library's readable font text: 256 glyphs in code page 437 order, 8 rows of '#' and '.'.
// Codes the PSF does not cover come out blank and marked "missing", to be drawn by hand.
//   psf_to_text Uni2-VGA8.psf default_font.txt
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

// The Unicode character each code page 437 code shows.
constexpr char32_t kCp437[256] = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642,
    0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC, 0x0020, 0x0021, 0x0022, 0x0023,
    0x0024, 0x0025, 0x0026, 0x0027, 0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B,
    0x003C, 0x003D, 0x003E, 0x003F, 0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F, 0x0050, 0x0051, 0x0052, 0x0053,
    0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067, 0x0068, 0x0069, 0x006A, 0x006B,
    0x006C, 0x006D, 0x006E, 0x006F, 0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302, 0x00C7, 0x00FC, 0x00E9, 0x00E2,
    0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2,
    0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566,
    0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0,
    0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A,
    0x207F, 0x00B2, 0x25A0, 0x00A0};

// Three bytes are enough, since every value in kCp437 lies below 0x10000. 0x263A becomes E2 98 BA.
std::string Utf8(char32_t c) {
  std::string s;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}

// The heading's readable form: the character itself where it prints, else its Unicode name.
std::string Shown(int code) {
  // These three codes would leave nothing visible in the heading, so they get a name. Others show
  // both forms, as "A U+0041" for code 0x41. The text is for people: bitmap_font_to_inc reads only
  // the two hex digits after "code ".
  if (code == 0) return "NUL";
  if (code == 0x20) return "space";
  if (code == 0xFF) return "no-break space";
  char hex[16];
  std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(kCp437[code]));
  return Utf8(kCp437[code]) + " " + hex;
}

}  // namespace

// Turns the font's table round, from glyph-to-characters into character-to-glyph, and then walks
// kCp437 to write the glyphs in code page order.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: psf_to_text FONT.psf OUT.txt\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  // A file that cannot be opened gives an empty vector and so ends at the header check below.
  std::vector<uint8_t> psf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The header is two magic bytes, a mode byte and the glyph height. Bit 1 of the mode says that a
  // Unicode table follows the glyphs. The size is tested first, so the four reads stay inside the
  // data.
  if (psf.size() < 4 || psf[0] != 0x36 || psf[1] != 0x04 || psf[3] != 8 || !(psf[2] & 2)) {
    std::cerr << "not an 8-row PSF1 font with a Unicode table\n";
    return 1;
  }
  // Bit 0 of the mode selects 512 glyphs. At 8 bytes a glyph after the 4-byte header, the table
  // starts at 2052 for 256 glyphs and at 4100 for 512.
  const size_t glyphCount = (psf[2] & 1) ? 512 : 256;
  const size_t tableStart = 4 + glyphCount * 8;
  // From here on all glyph rows are known to be present, which the row reads at the end rely on.
  if (psf.size() < tableStart) return 1;

  // The Unicode table: per glyph, code points (16 bits, low byte first) up to 0xFFFF;
  // 0xFFFE starts sequences, which are skipped.
  std::map<char32_t, size_t> glyphOf;
  size_t glyph = 0;
  bool inSequence = false;
  // Testing i + 1 leaves a lone last byte unread. The glyph limit keeps every number stored in
  // glyphOf below glyphCount.
  for (size_t i = tableStart; i + 1 < psf.size() && glyph < glyphCount; i += 2) {
    // The bytes 3A 26 give 0x263A.
    const char32_t u = psf[i] | (psf[i + 1] << 8);
    if (u == 0xFFFF) {
      // The end mark also closes a sequence, so the next glyph's single characters count again.
      ++glyph;
      inSequence = false;
    } else if (u == 0xFFFE) {
      inSequence = true;
    } else if (!inSequence && !glyphOf.count(u)) {
      // When several glyphs list the same character, the first one keeps it.
      glyphOf[u] = glyph;
    }
  }

  std::ofstream out(argv[2]);
  // bitmap_font_to_inc skips these lines as comments because they start with "#" and hold
  // characters other than "#" and ".". A pixel row that starts with "#" holds only those two and
  // is therefore not skipped.
  out << "# The library's built-in 8 x 8 font: the 256 characters of code page 437 in code order.\n"
         "# Each glyph: a heading \"code NN\" with the character, then 8 rows of 8 pixels\n"
         "# ('#' set, '.' clear), the top row first and the leftmost pixel first.\n";
  for (int code = 0; code < 256; ++code) {
    const char32_t u = kCp437[code];
    auto found = glyphOf.find(u);
    // Codes 0 and 0xFF look blank, so the font's space stands in when it has no glyph of their
    // own. They are marked missing only if the space is absent too.
    if (found == glyphOf.end() && code == 0) found = glyphOf.find(0x20);
    if (found == glyphOf.end() && code == 0xFF) found = glyphOf.find(0x20);
    char heading[32];
    // The leading newline puts an empty line between glyphs, which bitmap_font_to_inc passes over.
    std::snprintf(heading, sizeof heading, "\ncode %02X ", code);
    out << heading << Shown(code) << (found == glyphOf.end() ? " missing" : "") << "\n";
    for (int row = 0; row < 8; ++row) {
      // Row 0 of glyph 65 is at 4 + 65 * 8 = 524. An uncovered code gets eight empty rows, so the
      // output still has all 256 glyphs.
      const uint8_t bits = found == glyphOf.end() ? 0 : psf[4 + found->second * 8 + row];
      // The top bit is the leftmost pixel: 0x18 is written as "...##...".
      for (int bit = 7; bit >= 0; --bit) out << ((bits >> bit) & 1 ? '#' : '.');
      out << "\n";
    }
  }
  return 0;
}
