#include "platform/pc/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<char32_t> DecodeAll(std::string_view text) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < text.size();) out.push_back(DecodeUtf8(text, i));
  return out;
}

TEST(Utf8Test, DecodesEachLengthAndReplacesWhatIsMalformed) {
  const struct {
    std::string text;
    std::vector<char32_t> decoded;
  } cases[] = {
      {"a\xC3\xB1", {U'a', U'ñ'}},
      {"\xE2\x96\x88\xF0\x9F\x98\x80", {0x2588, 0x1F600}},
      {"\xFF"
       "a",
       {0xFFFD, U'a'}},  // a byte that leads nothing
      {"\xC3"
       "a",
       {0xFFFD, U'a'}},        // a lead cut short keeps the next character
      {"\xE2\x96", {0xFFFD}},  // a sequence cut by the end of the text
      {"\x80"
       "b",
       {0xFFFD, U'b'}},  // a lone continuation byte
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeAll(c.text), c.decoded) << c.text;
}

TEST(Utf8Test, SingleCodePointTakesExactlyOneWellFormedSequence) {
  char32_t c = 0;
  EXPECT_TRUE(SingleCodePoint("\xC3\xB1", c));
  EXPECT_EQ(c, U'ñ');
  for (std::string_view text : {"", "ab", "\xC3", "\xC3\xB1x", "\xFF"})
    EXPECT_FALSE(SingleCodePoint(text, c)) << text;
}

TEST(Utf8Test, EncodesWhatItDecodes) {
  for (char32_t c : {char32_t{0x41}, char32_t{0xF1}, char32_t{0x2588}, char32_t{0x1F600}}) {
    std::string text;
    AppendUtf8(text, c);
    std::size_t i = 0;
    EXPECT_EQ(DecodeUtf8(text, i), c);
    EXPECT_EQ(i, text.size());
  }
}

}  // namespace
