// Text in both fonts: reference points under each justification, sizes, the layout's
// metrics and the letters the game's texts need.
#include <string>

#include "tests/graphics/graphics_fixture.h"

namespace {

using Text = GraphicsTest;

Box Ink() {
  Box box;
  EXPECT_TRUE(InkBox(box));
  return box;
}

Box Written(int x, int y, const std::string& text) {
  ClearScreen();
  OutTextXY(x, y, text);
  return Ink();
}

TEST_F(Text, DefaultFontCellsSitOnTheReferencePoint) {
  // Full blocks (DBh) fill their cells, so the ink is exactly the text's extent.
  const std::string blocks = "\xDB\xDB\xDB";
  struct Case {
    int horiz, vert, size;
    Box expected;
  };
  const Case cases[] = {
      {LeftText, TopText, 1, {100, 200, 123, 207}}, {LeftText, BottomText, 1, {100, 193, 123, 200}},
      {CenterText, 1, 1, {88, 196, 111, 203}},      {LeftText, 1, 1, {100, 196, 123, 203}},
      {RightText, TopText, 1, {76, 200, 99, 207}},  {LeftText, TopText, 2, {100, 200, 147, 215}},
      {CenterText, 1, 3, {64, 188, 135, 211}},
  };
  SetColor(15);
  for (const Case& c : cases) {
    SetTextStyle(DefaultFont, HorizDir, c.size);
    SetTextJustify(c.horiz, c.vert);
    const Box b = Written(100, 200, blocks);
    EXPECT_EQ(b.left, c.expected.left) << c.horiz << c.vert << c.size;
    EXPECT_EQ(b.top, c.expected.top) << c.horiz << c.vert << c.size;
    EXPECT_EQ(b.right, c.expected.right) << c.horiz << c.vert << c.size;
    EXPECT_EQ(b.bottom, c.expected.bottom) << c.horiz << c.vert << c.size;
    EXPECT_EQ(TextWidth(blocks), 24 * c.size);
    EXPECT_EQ(TextHeight(blocks), 8 * c.size);
  }
}

TEST_F(Text, DefaultFontIsScaledPixelForPixel) {
  SetColor(15);
  SetTextStyle(DefaultFont, HorizDir, 1);
  Written(10, 10, "Aj\x82");  // é
  const int one = CountInk();
  ASSERT_GT(one, 0);
  SetTextStyle(DefaultFont, HorizDir, 3);
  Written(10, 10, "Aj\x82");
  EXPECT_EQ(CountInk(), 9 * one);
}

TEST_F(Text, SmallFontCapitalsHangFromTopAndStandOnBottom) {
  SetColor(15);
  SetTextStyle(SmallFont, HorizDir, 4);
  EXPECT_EQ(TextHeight("M"), 7);
  SetTextJustify(LeftText, TopText);
  Box b = Written(15, 459, "M");  // the status line's text
  EXPECT_EQ(b.top, 459 + 2);      // two rows of room above the capitals for their accents
  EXPECT_EQ(b.bottom, 459 + 2 + 7);
  EXPECT_GE(b.left, 15);
  EXPECT_LE(b.left, 17);
  b = Written(15, 459, "\xA0\x82");  // á é: their accents stay below the top reference
  EXPECT_GE(b.top, 459);
  EXPECT_LT(b.top, 459 + 2);
  EXPECT_GE(b.left, 15);
  EXPECT_LE(b.left, 17);
  SetTextJustify(LeftText, BottomText);
  b = Written(410, 125, "M");  // "Turno :"
  EXPECT_EQ(b.bottom, 125);
  EXPECT_EQ(b.top, 125 - 7);
  SetTextJustify(CenterText, 1);  // the board's coordinates
  b = Written(60, 418, "M");
  EXPECT_LE(std::abs((b.top + b.bottom) - 2 * 418), 1);
  EXPECT_LE(std::abs((b.left + b.right) - 2 * 60), 1);
  SetTextJustify(RightText, TopText);
  b = Written(300, 100, "M");
  EXPECT_LE(b.right, 299);
  EXPECT_GE(b.right, 297);
  // Descenders go below the baseline; the line style does not apply to text.
  SetTextJustify(LeftText, BottomText);
  EXPECT_GT(Written(100, 100, "gjpqy").bottom, 100);
  const int solid = (Written(100, 100, "Negras"), CountInk());
  SetLineStyle(DottedLn, 0, ThickWidth);
  EXPECT_EQ((Written(100, 100, "Negras"), CountInk()), solid);
}

TEST_F(Text, SmallFontSizesScaleAgainstSizeFour) {
  SetTextStyle(SmallFont, HorizDir, 4);
  // Each glyph's advance is rounded on its own at either size: up to a pixel a glyph.
  const std::string text = "Estado de juego";
  const int width4 = TextWidth(text), height4 = TextHeight("M");
  const int slack = static_cast<int>(text.size());
  for (auto [size, mul, div] : {std::tuple{5, 4, 3}, std::tuple{6, 5, 3}, std::tuple{10, 3, 1}}) {
    SetTextStyle(SmallFont, HorizDir, size);
    EXPECT_NEAR(TextWidth(text), width4 * mul / div, slack) << size;
    EXPECT_NEAR(TextHeight("M"), height4 * mul / div, 1) << size;
  }
}

TEST_F(Text, TheMainScreenLayoutFits) {
  SetColor(15);
  SetTextStyle(SmallFont, HorizDir, 4);
  SetTextJustify(LeftText, BottomText);
  // The move list header: its words over the columns at 460 and 540.
  const std::string header = "Jug    Blancas       Negras";
  const int blancas = 415 + TextWidth("Jug    "), negras = 415 + TextWidth("Jug    Blancas       ");
  EXPECT_NEAR(blancas, 460, 4);
  EXPECT_NEAR(negras, 540, 4);
  // Written whole, the words are where their widths say.
  Written(415, 162, header);
  const std::vector<uint8_t> whole(vga.pixels.begin(), vga.pixels.end());
  ClearScreen();
  OutTextXY(415, 162, "Jug");
  OutTextXY(blancas, 162, "Blancas");
  OutTextXY(negras, 162, "Negras");
  EXPECT_EQ(std::vector<uint8_t>(vga.pixels.begin(), vga.pixels.end()), whole);
  // Letters 5 to 6 pixels on average, a blank about as wide.
  const std::string letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  const double average = TextWidth(letters) / double(letters.size());
  EXPECT_GE(average, 5.0);
  EXPECT_LE(average, 6.5);
  EXPECT_NEAR(TextWidth(" "), average, 1.0);
  // The mate message in the message box, which ends at 599.
  SetTextStyle(SmallFont, HorizDir, 6);
  EXPECT_LT(466 + TextWidth("Jaque Mate...!"), 599);
  EXPECT_LT(Written(466, 381, "Jaque Mate...!").right, 599);
}

TEST_F(Text, TheSpanishLettersHaveGlyphsWithTheirMarks) {
  SetColor(15);
  SetTextStyle(SmallFont, HorizDir, 4);
  SetTextJustify(LeftText, BottomText);
  struct Letter {
    const char* accented;
    const char* base;
    bool markAbove;
  };
  const Letter letters[] = {{"\xA0", "a", true}, {"\x82", "e", true},  {"\xA1", "i", false},
                            {"\xA2", "o", true}, {"\xA3", "u", true},  {"\xA4", "n", true},
                            {"\xA5", "N", true}, {"\x81", "u", true},  {"\x90", "E", true},
                            {"\x9A", "U", true}, {"\x87", "c", false}, {"\x80", "C", false}};
  for (const Letter& l : letters) {
    const Box base = Written(100, 100, l.base);
    const std::vector<uint8_t> basePixels(vga.pixels.begin(), vga.pixels.end());
    const Box accented = Written(100, 100, l.accented);
    EXPECT_NE(std::vector<uint8_t>(vga.pixels.begin(), vga.pixels.end()), basePixels) << l.base;
    if (l.markAbove) { EXPECT_LT(accented.top, base.top) << l.base; }
    EXPECT_NEAR(TextWidth(l.accented), TextWidth(l.base), 1) << l.base;
  }
  // The opening marks are the closing ones turned round: they hang below the baseline.
  for (const char* opening : {"\xA8", "\xAD"}) {  // ¿ ¡
    EXPECT_GT(TextWidth(opening), 0);
    EXPECT_GT(Written(100, 100, opening).bottom, 100);
  }
}

TEST_F(Text, TextIsClippedToTheViewport) {
  SetColor(15);
  SetViewPort(100, 100, 160, 140, true);
  for (int font : {DefaultFont, SmallFont}) {
    SetTextStyle(font, HorizDir, 4);
    ClearScreen();
    OutTextXY(-20, 5, "Movimiento NO permitido");
    const Box b = Ink();
    EXPECT_GE(b.left, 100);
    EXPECT_GE(b.top, 100);
    EXPECT_LE(b.right, 160);
    EXPECT_LE(b.bottom, 140);
  }
  // Beyond the screen's edges, with the viewport on the whole screen and clipping off.
  SetViewPort(0, 0, 639, 479, false);
  SetTextStyle(DefaultFont, HorizDir, 10);
  OutTextXY(600, 440, "\xDB\xDB");
  OutTextXY(-70, -70, "\xDB");
  EXPECT_EQ(VgaPixel(639, 479), 15);
  EXPECT_EQ(VgaPixel(9, 9), 15);
}

}  // namespace
