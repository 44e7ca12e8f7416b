// UTF-8 decoding and encoding.
#include "platform/pc/utf8.h"

namespace {

// Decoding and encoding work a sequence at a time. DecodeSequence does the reading for both
// decoders: DecodeUtf8 turns its failure into U+FFFD, SingleCodePoint into false. AppendUtf8 goes
// the other way, picking the length from the size of the code point.
constexpr char32_t kReplacement = 0xFFFD;

// Decodes the sequence at text[i], moving i past what it read; false when it is malformed.
bool DecodeSequence(std::string_view text, std::size_t& i, char32_t& c) {
  // i moves before any check, so even a malformed sequence uses up one byte and a decoding loop
  // advances.
  const auto lead = static_cast<unsigned char>(text[i++]);
  int extra = 0;
  if (lead < 0x80) {
    c = lead;
    return true;
  } else if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    c = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    c = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    c = lead & 0x07;
  } else {
    return false;
  }
  for (int k = 0; k < extra; ++k) {
    if (i >= text.size()) return false;
    const auto next = static_cast<unsigned char>(text[i]);
    // The offending byte stays unread and starts the next sequence: C3 41 gives U+FFFD, then "A".
    if ((next & 0xC0) != 0x80) return false;
    // Six bits join per byte: E2 82 AC goes 0x2, 0x82, 0x20AC.
    c = (c << 6) | (next & 0x3F);
    ++i;
  }
  return true;
}

}  // namespace

char32_t DecodeUtf8(std::string_view text, std::size_t& i) {
  char32_t c = 0;
  return DecodeSequence(text, i, c) ? c : kReplacement;
}

bool SingleCodePoint(std::string_view text, char32_t& out) {
  if (text.empty()) return false;
  std::size_t i = 0;
  char32_t c = 0;
  // Bytes left over also fail, and out keeps its old value.
  if (!DecodeSequence(text, i, c) || i != text.size()) return false;
  out = c;
  return true;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    // For example, 0xE9 becomes C3 A9.
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}
