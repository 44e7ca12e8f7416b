// The texts standing on the screen as the graphics library's calls leave them: rubbed out in
// the background colour, covered by bars and images, written twice, typed a character at a
// time, carried away and back by an image copy, and gone with a cleared screen.
#include "platform/pc/screen_texts.h"

#include <string>
#include <vector>

#include "platform/pc/heap.h"
#include "platform/video_bios.h"
#include "tests/graphics/graphics_fixture.h"

namespace {

using ScreenTexts = GraphicsTest;

// The standing texts, in reading order.
std::vector<std::string> Standing() {
  std::vector<std::string> out;
  for (const ScreenText& t : StandingTexts()) out.push_back(t.utf8);
  return out;
}

using Texts = std::vector<std::string>;

void Paper(int colour) {
  SetFillStyle(SolidFill, colour);
  Bar(0, 0, 639, 479);
}

void Write(int x, int y, int colour, const std::string& text) {
  SetColor(colour);
  OutTextXY(x, y, text);
}

void SmallText() {
  SetTextStyle(SmallFont, HorizDir, 4);
  SetTextJustify(LeftText, TopText);
}

TEST_F(ScreenTexts, ATextWrittenAgainInTheBackgroundColourIsRubbedOut) {
  SmallText();
  Paper(7);
  Write(15, 459, 0, "Comienza partida");
  EXPECT_EQ(Standing(), Texts{"Comienza partida"});
  const uint64_t before = ScreenTextsVersion();
  Write(15, 459, 7, "Comienza partida");
  EXPECT_EQ(Standing(), Texts{});
  EXPECT_GT(ScreenTextsVersion(), before);
  // Another text in the background colour rubs out nothing; a text in another colour on the
  // same place stands beside the first.
  Write(15, 459, 0, "Jaque");
  Write(15, 459, 7, "Mate");
  Write(15, 459, 15, "Mate");
  EXPECT_EQ(Standing(), (Texts{"Jaque", "Mate"}));
}

TEST_F(ScreenTexts, WrittenTwiceOnePixelApartATextStandsOnceInItsLastColour) {
  SmallText();
  Paper(8);
  Write(515, 396, 11, "Jaque!");
  Write(516, 395, 11, "Jaque!");
  Write(60, 418, 15, "A");
  Write(61, 419, 0, "A");
  const std::vector<ScreenText> texts = StandingTexts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].utf8, "Jaque!");
  EXPECT_EQ(texts[0].left, 517);  // the second writing's pixels
  EXPECT_EQ(texts[1].utf8, "A");
  EXPECT_EQ(texts[1].colour, 0);
}

TEST_F(ScreenTexts, ABarOrAnImageRemovesTheTextsItCoversWhollyAndNoOthers) {
  SmallText();
  Paper(3);
  Write(100, 100, 0, "Pe2-e4");
  Write(300, 100, 0, "Cg1-f3");
  const ScreenText first = StandingTexts()[0];
  SetFillStyle(SolidFill, 7);
  Bar(first.left, first.top, first.right, first.bottom);  // exactly its pixels' box
  Bar(300, 100, 310, 120);                                // part of the second
  EXPECT_EQ(Standing(), Texts{"Cg1-f3"});
  // An image put over it covers it too, in any mode.
  const unsigned size = ImageSize(0, 0, 99, 49);
  void* block = TakeBlock(size);
  GetImage(0, 0, 99, 49, block);
  PutImage(290, 90, block, 1);
  EXPECT_EQ(Standing(), Texts{});
  ReturnBlock(block, size);
  // A bar outside the viewport's clipping covers only what it paints.
  Write(100, 200, 0, "Turno :");
  SetViewPort(0, 0, 100, 479, true);
  Bar(0, 0, 639, 479);
  SetViewPort(0, 0, 639, 479, true);
  EXPECT_EQ(Standing(), Texts{"Turno :"});
}

TEST_F(ScreenTexts, CharactersTypedWhereTheLastOneEndedJoinIntoOneText) {
  SmallText();
  Paper(0);
  const std::string line = "Por: el equipo";
  for (std::size_t j = 0; j < line.size(); ++j)
    Write(219 + TextWidth(line.substr(0, j)), 360, 10, line.substr(j, 1));
  // A blank (no pixels) and one character more: the line goes on from where the pen stopped.
  Write(219 + TextWidth(line), 360, 10, " ");
  Write(219 + TextWidth(line + " "), 360, 10, "X");
  // In another colour, or anywhere else, a character is a text of its own.
  Write(219 + TextWidth(line + " X"), 360, 14, "Y");
  Write(400, 300, 10, "Z");
  EXPECT_EQ(Standing(), (Texts{"Z", "Por: el equipo X", "Y"}));
  // A bar painted between two characters ends the line: the next starts a text.
  SetFillStyle(SolidFill, 0);
  Bar(0, 0, 10, 10);
  Write(219 + TextWidth(line + " X"), 360, 10, "W");
  EXPECT_EQ(Standing(), (Texts{"Z", "Por: el equipo X", "Y", "W"}));
  // Blanks alone are no text.
  Write(100, 100, 10, "   ");
  EXPECT_EQ(Standing().size(), 4u);
}

TEST_F(ScreenTexts, ACopiedAreaBringsItsTextsBackWherePutUnlessTheBufferChanged) {
  SmallText();
  Paper(7);
  Write(420, 190, 0, "1");
  Write(460, 190, 0, "Cg1-f3");
  Write(420, 205, 0, "2");
  Write(580, 190, 0, "Cut");  // only partly inside the area: stays out of the copy
  const unsigned size = ImageSize(420, 190, 590, 340);
  void* block = TakeBlock(size);
  GetImage(420, 190, 590, 340, block);
  // Put back 15 pixels higher (a scrolled list): the texts move with the picture.
  PutImage(420, 175, block, CopyPut);
  std::vector<ScreenText> texts = StandingTexts();
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[0].utf8, "1");
  EXPECT_EQ(texts[1].utf8, "Cg1-f3");
  EXPECT_EQ(texts[2].utf8, "2");
  EXPECT_EQ(texts[3].utf8, "Cut");
  EXPECT_EQ(texts[0].baseline + 15, texts[3].baseline);
  // Covered by a box and put back in place (a dialog closed): they stand again.
  SetFillStyle(SolidFill, 10);
  Bar(400, 150, 600, 360);
  EXPECT_EQ(Standing(), Texts{});
  PutImage(420, 190, block, CopyPut);
  EXPECT_EQ(Standing(), (Texts{"1", "Cg1-f3", "2"}));
  // A buffer changed since its copy, or put in another mode, brings nothing back.
  Bar(400, 150, 600, 360);
  PutImage(420, 190, block, 1);
  EXPECT_EQ(Standing(), Texts{});
  static_cast<uint8_t*>(block)[100] ^= 1;
  PutImage(420, 190, block, CopyPut);
  EXPECT_EQ(Standing(), Texts{});
  ReturnBlock(block, size);
}

TEST_F(ScreenTexts, TextsComeInReadingOrderAsUtf8WithTheirBoxFontAndColour) {
  Paper(3);
  SetTextStyle(DefaultFont, HorizDir, 1);
  SetTextJustify(LeftText, TopText);
  Write(300, 40, 14, "Pe\xA2n");   // CP437 0xA2: ó
  Write(300, 60, 14, "\x0A\x0D");  // glyphs on this screen, not a line feed and a return
  SmallText();
  Write(100, 30, 15, "izquierda");
  Write(50, 100, 15, "abajo");
  const std::vector<ScreenText> texts = StandingTexts();
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[0].utf8, "izquierda");
  EXPECT_EQ(texts[0].font, SmallFont);
  EXPECT_EQ(texts[0].charSize, 4);
  EXPECT_EQ(texts[1].utf8, "Pe\xC3\xB3n");
  EXPECT_EQ(texts[1].font, DefaultFont);
  EXPECT_EQ(texts[1].colour, 14);
  EXPECT_EQ(texts[1].baseline, 47);  // the 8 x 8 cell's last row
  EXPECT_EQ(texts[2].utf8, "\u25D9\u266A");
  EXPECT_EQ(texts[3].utf8, "abajo");
  // The box is that of the pixels drawn: here the 8 x 8 font's glyphs.
  Box ink;
  ClearScreen();
  SetTextStyle(DefaultFont, HorizDir, 1);
  SetTextJustify(LeftText, TopText);
  Write(300, 40, 14, "Pe\xA2n");
  ASSERT_TRUE(InkBox(ink));
  EXPECT_EQ(texts[1].left, ink.left);
  EXPECT_EQ(texts[1].top, ink.top);
  EXPECT_EQ(texts[1].right, ink.right);
  EXPECT_EQ(texts[1].bottom, ink.bottom);
}

TEST_F(ScreenTexts, NothingStandsAfterAModeSetOrAGraphicsStartOrWhatIsClippedAway) {
  SmallText();
  Paper(3);
  Write(100, 100, 0, "Quadrivo");
  Registers r;
  r.ax = 0x0003;
  VideoInterrupt(r);
  EXPECT_EQ(Standing(), Texts{});
  int driver = VGA, mode = VGAHi;
  InitGraph(driver, mode, "");
  SmallText();
  Paper(3);
  Write(100, 100, 0, "Quadrivo");
  InitGraph(driver, mode, "");
  EXPECT_EQ(Standing(), Texts{});
  SmallText();
  SetViewPort(0, 0, 50, 50, true);
  Write(100, 100, 0, "Quadrivo");
  EXPECT_EQ(Standing(), Texts{});
}

}  // namespace
