// The text screen's characters as the hosts see them: code page 437 to and from UTF-8.
#pragma once

#include <string>
#include <string_view>

#include "platform/console.h"

// CP437 <-> UTF-8 conversions.
std::string Cp437ToUtf8(std::string_view cp437);
std::string Utf8ToCp437(std::string_view utf8);  // characters without a CP437 form become '?'
// The CP437 code of one Unicode code point, or 0 when it has none.
unsigned char UnicodeToCp437(char32_t c);
