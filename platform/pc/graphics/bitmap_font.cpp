// The glyphs come from default_font.txt, turned into default_font.inc by the build.
#include "platform/pc/graphics/bitmap_font.h"

namespace {

constexpr uint8_t kDefaultFontGlyphs[256][8] = {
#include "default_font.inc"
};

}  // namespace

const uint8_t* DefaultFontGlyph(uint8_t code) { return kDefaultFontGlyphs[code]; }
