// The built-in 8 x 8 font (DefaultFont): all 256 characters of code page 437.
#pragma once

#include <cstdint>

// The 8 rows of a character, the top row first; the top bit of a row is its leftmost pixel.
const uint8_t* DefaultFontGlyph(uint8_t code);
