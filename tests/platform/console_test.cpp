/*
 * Checks the conversions between code page 437 bytes and UTF-8, and the console calls that use
 * them. The Cp437 tests call the converters directly; the ConsoleTest tests reset the machine onto
 * a FakeHost, whose console string collects what is written and whose lines queue supplies what is
 * read.
 */
#include "platform/pc/console.h"

#include <gtest/gtest.h>

#include "tests/platform/fake_host.h"

namespace {

TEST(Cp437, SpanishLettersBothWays) {
  const struct {
    const char* utf8;
    unsigned char code;
  } cases[] = {{"á", 0xA0}, {"é", 0x82}, {"í", 0xA1}, {"ó", 0xA2}, {"ú", 0xA3}, {"ñ", 0xA4},
               {"Ñ", 0xA5}, {"ü", 0x81}, {"¿", 0xA8}, {"¡", 0xAD}, {"É", 0x90}, {"º", 0xA7}};
  for (const auto& c : cases) {
    const std::string cp437(1, static_cast<char>(c.code));
    EXPECT_EQ(Cp437ToUtf8(cp437), c.utf8) << int(c.code);
    EXPECT_EQ(Utf8ToCp437(c.utf8), cp437) << c.utf8;
  }
  EXPECT_EQ(UnicodeToCp437(U'ñ'), 0xA4);
  // Zero means the character has no code, which is why the round trip below starts at code 1.
  EXPECT_EQ(UnicodeToCp437(U'€'), 0);
}

TEST(Cp437, EveryCodeHasItsOwnCharacter) {
  for (int code = 1; code < 256; ++code) {
    const std::string cp437(1, static_cast<char>(code));
    EXPECT_EQ(Utf8ToCp437(Cp437ToUtf8(cp437)), cp437) << code;
  }
  EXPECT_EQ(Cp437ToUtf8("\x01\x07\x0A\x0D\x1B\x7F\xB3\xC9\xE0\xFE"), "☺\a\n\r←⌂│╔α■");
}

TEST(Cp437, CharactersWithoutAFormBecomeQuestionMarks) {
  EXPECT_EQ(Utf8ToCp437("a€b"), "a?b");
  // Each bad byte gives its own question mark: 0xFF can't start a sequence, and 0xC3 lacks its
  // second byte.
  EXPECT_EQ(Utf8ToCp437("x\xFF\xC3"), "x??");  // malformed UTF-8
}

class ConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetMachine(host, MachineOptions{}); }
  FakeHost host;
};

TEST_F(ConsoleTest, WritesConvertToUtf8) {
  // The literal is split because a hex escape takes in every hex digit after it, so the f of
  // "fico" would join \xA0.
  ConsoleWrite(
      "Gr\xA0"
      "fico ");  // Gráfico
  ConsoleWriteLine(
      "\xA8"
      "S\xA1?");  // ¿Sí?
  EXPECT_EQ(host.console, "Gráfico ¿Sí?\n");
}

TEST_F(ConsoleTest, LineInputIsConvertedAndCutAt80) {
  host.lines.push_back("C:\\BGI\\año\r\n");
  host.lines.push_back(std::string(90, 'x'));
  EXPECT_EQ(ConsoleReadLine(), "C:\\BGI\\a\xA4o");
  EXPECT_EQ(ConsoleReadLine(), std::string(80, 'x'));
}

}  // namespace
