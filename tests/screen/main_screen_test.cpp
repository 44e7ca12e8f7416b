// The main screen's layout, the turn line, the move list and the status line.
#include "screen/main_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "game/state.h"
#include "platform/pc/graph.h"
#include "platform/pc/heap.h"
#include "platform/pc/vga.h"
#include "screen/move_list.h"
#include "screen/status_line.h"
#include "tests/screen/screen_fixture.h"
#include "toolkit/bitmap.h"
#include "toolkit/settings.h"

namespace {

using MainScreenTest = ScreenTest;

struct LayoutPixel {
  const char* what;
  int x, y;
  uint8_t colour;
};

// Neighbouring samples such as (22, 77) dark and (23, 78) light pin an edge to the exact pixel, so
// a layout shifted by one fails.
TEST_F(MainScreenTest, LayoutStandsAtItsCoordinates) {
  DrawStartScreen();
  const LayoutPixel pixels[] = {
      {"title bar", 300, 12, 1},
      {"client panel, left of the board surround", 12, 200, 3},
      {"client panel, between board and status window", 380, 250, 3},
      {"client panel, under the status window", 500, 445, 3},
      {"board surround, groove dark", 22, 77, 8},
      {"board surround, groove light", 23, 78, 15},
      {"board surround, groove light corner", 373, 428, 15},
      {"board surround, face", 28, 82, 7},
      {"board panel, outer edge", 37, 87, 8},
      {"board panel, inner edge", 38, 88, 0},
      {"board panel, white edge", 362, 412, 15},
      {"board panel, fill", 39, 89, 11},
      {"a8 light", 40, 90, 11},
      {"b8 dark", 80, 90, 9},
      {"a1 dark", 40, 370, 9},
      {"h1 light", 359, 409, 11},
      {"status window face", 391, 200, 15},
      {"status window title bar", 560, 98, 1},
      {"status groove dark", 395, 250, 8},
      {"status groove light", 396, 250, 15},
      {"turn box outer edge", 455, 113, 8},
      {"turn box fill (White to move)", 590, 118, 15},
      {"move list frame, top", 500, 170, 0},
      {"move list frame, left", 410, 250, 0},
      {"move list frame, right", 600, 250, 15},
      {"move list frame, bottom", 500, 345, 15},
      {"move list, empty", 500, 250, 7},
      {"message box frame, top", 500, 360, 0},
      {"message box frame, bottom", 500, 410, 15},
      {"message box interior", 598, 362, 8},
      {"status bar frame, top", 300, 457, 8},
      {"status bar frame, bottom", 300, 474, 15},
      {"status bar face", 630, 465, 7},
  };
  for (const LayoutPixel& p : pixels) {
    EXPECT_EQ(VgaPixel(p.x, p.y), p.colour) << p.what << " at (" << p.x << ", " << p.y << ")";
  }
  // The toolbar strip in the band above the client panel, its light grey left out.
  const Rect strip{5, 24, 5 + ReadFileByte("quadrivo.bar", 18) - 1,
                   24 + ReadFileByte("quadrivo.bar", 22) - 1};
  // Bytes 18 and 22 of the file serve as width and height, less one because a Rect includes both
  // corners. The expected pixels come from drawing the same file again over colour 7, so this
  // checks its place and background, not its content.
  EXPECT_TRUE(AreaShows(strip, DrawnOver(strip, 7, [] { DrawBitmap("quadrivo.bar", 5, 24, 7); })));
  // Without this, a file that drew nothing would pass the comparison above, both sides being plain
  // grey.
  EXPECT_GT(CountColour(strip, 0), 0) << "the strip shows something";
  // Three button faces over the move list, each with its own dark inner edge on the right.
  for (int x2 : {440, 520, 600}) EXPECT_EQ(VgaPixel(x2 - 1, 160), 8) << "header face to " << x2;
  EXPECT_EQ(statusLineText, "Comienza partida, juegan las blancas");
  // SetUp takes that one block for PieceImages; a block that drawing the screen took and kept
  // would raise the count.
  EXPECT_EQ(BlocksInUse(), 1u) << "only the piece pictures stay taken";
  EXPECT_TRUE(windowIconName.Empty()) << "windows drawn later get no icon";
}

// Letters run right from A at x 60 to H at x 340, digits run up from 1 at y 390 to 8 at y 110, in
// steps of 40, one square each.
TEST_F(MainScreenTest, BoardLabelsAreEngravedAtTheirCentres) {
  DrawStartScreen();
  // Black with a white edge above and to the left, on the surround's light grey.
  auto engraved = [](Rect area, int x, int y, std::string text) {
    return DrawnOver(area, 7, [=] {
      // White goes first and black one pixel right and down over it, so black wins where they
      // overlap; the other order would leave white strokes on top.
      SmallText(x, y, 4, CenterText, CenterText, 15, text);
      SmallText(x + 1, y + 1, 4, CenterText, CenterText, 0, text);
    });
  };
  for (int i = 0; i <= 7; ++i) {
    const std::string letter(1, static_cast<char>('A' + i));
    const std::string digit(1, static_cast<char>('1' + i));
    const Rect letterArea{60 + 40 * i - 12, 414, 60 + 40 * i + 12, 426};
    const Rect digitArea{24, 390 - 40 * i - 12, 36, 390 - 40 * i + 12};
    EXPECT_GT(CountColour(letterArea, 0), 0) << letter;
    EXPECT_TRUE(AreaShows(letterArea, engraved(letterArea, 60 + 40 * i, 418, letter))) << letter;
    EXPECT_TRUE(AreaShows(digitArea, engraved(digitArea, 30, 390 - 40 * i, digit))) << digit;
  }
}

TEST_F(MainScreenTest, TurnBoxShowsNumberAndSide) {
  DrawStartScreen();
  struct Turn {
    Side side;
    uint8_t number;
    uint8_t box, text;
    const char* shown;
  };
  const Turn turns[] = {{0, 0, 15, 0, "0     Blancas"},
                        {1, 0, 0, 15, "0     Negras"},
                        {0, 1, 15, 0, "1     Blancas"},
                        {1, 137, 0, 15, "137     Negras"}};
  const Rect inside{457, 115, 593, 130};
  auto expectTurn = [&](const Turn& t) {
    EXPECT_EQ(VgaPixel(455, 113), 8);
    EXPECT_EQ(VgaPixel(593, 130), t.box) << t.shown;
    // More than 20 pixels of the text colour rule out a match between two empty boxes.
    EXPECT_GT(CountColour(inside, t.text), 20) << t.shown;
    EXPECT_TRUE(AreaShows(
        inside, DrawnOver(inside, t.box,
                          [&] { SmallText(460, 125, 4, LeftText, BottomText, t.text, t.shown); })))
        << t.shown;
  };
  expectTurn(turns[0]);  // as the start leaves it
  // The sides alternate, so from the second pass on DrawTurnLine has to repaint a box left in the
  // opposite fill, with no trace of the text before it.
  for (const Turn& t : turns) {
    game.sideToMove = t.side;
    game.moveNumber = t.number;
    DrawTurnLine();
    expectTurn(t);
  }
}

// The move list: rows of 15 pixels from y 175, White's move at x 460, Black's at x 540.
class MoveListTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    DrawStartScreen();
  }
  // Sets the fields of game that describe a move just made, then lets AddMoveToList write it. With
  // undoAvailable false the tests expect the move to replace the one listed for the same side and
  // number.
  void Play(Side side, uint8_t number, const char* text, bool undoAvailable = true) {
    game.sideToMove = side;
    game.moveNumber = number;
    game.undoAvailable = undoAvailable;
    game.lastMove = text;
    AddMoveToList();
  }
  // Row 0 covers y 175 to 189 and row 10, the last one used, y 325 to 339; the x range stays
  // inside the list's frame.
  static Rect Row(int r) { return {420, 175 + 15 * r, 590, 189 + 15 * r}; }
  // A row as it should read, on the list's light grey.
  static std::vector<uint8_t> RowShowing(int r, const char* number, const char* white,
                                         const char* black) {
    return DrawnOver(Row(r), 7, [=] {
      const int y = 175 + 15 * r;
      SmallText(420, y, 4, LeftText, TopText, 0, number);
      SmallText(460, y, 4, LeftText, TopText, 0, white);
      SmallText(540, y, 4, LeftText, TopText, 0, black);
    });
  }
  // Plays White's and Black's moves numbered first..last, each with its own text.
  void PlayMoves(uint8_t first, uint8_t last) {
    // n is a uint8_t, so last has to stay below 255, or n would wrap to 0 and the loop would not
    // end.
    for (uint8_t n = first; n <= last; ++n) {
      Play(0, n, WhiteText(n).c_str());
      Play(1, n, BlackText(n).c_str());
    }
  }
  // The last digit runs from 3 to 8 with n, so adjacent rows differ and a scroll shows. For n = 10
  // the text is "Pa2- a7 ", with a blank after the dash as in a move that takes nothing.
  static std::string WhiteText(int n) { return std::string("Pa2- a") + char('3' + n % 6) + ' '; }
  // Written as a capture, with a piece letter after the dash: n = 10 gives "Ch8-Tg3 ", listed as
  // "Ch8xTg3".
  static std::string BlackText(int n) { return std::string("Ch8-Tg") + char('1' + n % 8) + ' '; }
  static std::string Listed(const std::string& text) { return ListedMoveText(text).Str(); }
};

TEST_F(MoveListTest, FirstMovesGoOnTheTopRow) {
  Play(0, 0, "Pe2- e4 ");
  EXPECT_TRUE(AreaShows(Row(0), RowShowing(0, "0", "Pe2-e4", "")));
  Play(1, 0, "Pd7- d5 ");
  Play(0, 1, "Pe4-Pd5 ");
  EXPECT_TRUE(AreaShows(Row(0), RowShowing(0, "0", "Pe2-e4", "Pd7-d5")));
  EXPECT_TRUE(AreaShows(Row(1), RowShowing(1, "1", "Pe4xPd5", "")));
}

// A dash before a piece letter becomes x, a dash before a blank stays, and so do the dashes of
// "0-0", which stand before digits. The calls need no started machine, hence TEST without the
// fixture.
TEST(ListedMoveText, CapturesGetAnXAndBlanksGo) {
  const struct {
    const char* lastMove;
    const char* listed;
  } cases[] = {
      {"Pe2- e4 ", "Pe2-e4"},  {"Pd4-Ce5 ", "Pd4xCe5"},
      {"Ac4-Cf7 ", "Ac4xCf7"}, {"Db2-Ta1 ", "Db2xTa1"},
      {"Re1-Rd2 ", "Re1xRd2"}, {"0-0", "0-0"},
      {"0-0-0", "0-0-0"},      {"", ""},
      {"Tc1-Pc7 ", "Tc1xPc7"},
  };
  for (const auto& c : cases) EXPECT_EQ(ListedMoveText(c.lastMove), c.listed) << c.lastMove;
}

TEST_F(MoveListTest, FullListScrollsOnceForEachWhiteMove) {
  // Moves 0 to 10 fill the eleven rows exactly, so the next White move is the first to scroll.
  PlayMoves(0, 10);
  const std::vector<uint8_t> row1 = ScreenArea(Row(1));
  const std::vector<uint8_t> row10 = ScreenArea(Row(10));
  EXPECT_EQ(row10,
            RowShowing(10, "10", Listed(WhiteText(10)).c_str(), Listed(BlackText(10)).c_str()));
  const std::size_t blocks = BlocksInUse();

  Play(0, 11, WhiteText(11).c_str());
  EXPECT_TRUE(AreaShows(Row(0), row1)) << "row 1 moved up to row 0";
  EXPECT_TRUE(AreaShows(Row(9), row10)) << "row 10 moved up to row 9";
  // Row 10's old text must be gone after the scroll, Black's cell included, since Black has not
  // replied yet.
  EXPECT_TRUE(AreaShows(Row(10), RowShowing(10, "11", Listed(WhiteText(11)).c_str(), "")));
  EXPECT_EQ(BlocksInUse(), blocks) << "the scroll's block is given back";

  Play(1, 11, BlackText(11).c_str());
  EXPECT_TRUE(AreaShows(Row(0), row1)) << "Black's reply does not scroll";
  EXPECT_TRUE(AreaShows(
      Row(10), RowShowing(10, "11", Listed(WhiteText(11)).c_str(), Listed(BlackText(11)).c_str())));
}

// The second Play of each pair repeats side and number with undoAvailable false. The texts of a
// pair differ, so strokes left over from the first would fail the row comparison.
TEST_F(MoveListTest, MoveAfterTakeBackOverwritesItsCell) {
  // On a short list: the taken-back moves' cells are cleared and written again.
  Play(0, 0, "Pe2- e4 ");
  Play(1, 0, "Cb8-Pa6 ");
  Play(1, 0, "Pd7- d5 ", false);
  EXPECT_TRUE(AreaShows(Row(0), RowShowing(0, "0", "Pe2-e4", "Pd7-d5")));
  Play(0, 1, "Dd1-Ch5 ");
  Play(0, 1, "Pa2- a3 ", false);
  EXPECT_TRUE(AreaShows(Row(1), RowShowing(1, "1", "Pa2-a3", "")));

  // On a full list: the replacement goes on the bottom row without another scroll.
  PlayMoves(2, 11);
  // Move 11 has already scrolled the list once, so row 9 holds move 10 here.
  const std::vector<uint8_t> row9 = ScreenArea(Row(9));
  Play(0, 12, "Dd1-Ch5 ");
  const std::vector<uint8_t> afterScroll = ScreenArea(Row(9));
  // Shows that move 12 did scroll; otherwise the check for no second scroll would prove nothing.
  EXPECT_NE(afterScroll, row9);
  Play(0, 12, "Pa2- a4 ", false);
  EXPECT_TRUE(AreaShows(Row(9), afterScroll)) << "no second scroll";
  EXPECT_TRUE(AreaShows(Row(10), RowShowing(10, "12", "Pa2-a4", "")));
  Play(1, 12, "Pb7- b6 ");
  Play(1, 12, "Pc7- c5 ", false);
  EXPECT_TRUE(AreaShows(Row(9), afterScroll));
  EXPECT_TRUE(AreaShows(Row(10), RowShowing(10, "12", "Pa2-a4", "Pc7-c5")));
}

using StatusLineTest = ScreenTest;

TEST_F(StatusLineTest, NewTextReplacesTheOldWithoutTrace) {
  DrawStartScreen();
  const Rect bar{6, 458, 633, 473};
  auto showing = [&](const char* text) {
    return DrawnOver(bar, 7, [=] { SmallText(15, 459, 4, LeftText, TopText, 0, text); });
  };
  SetStatusText("JAQUE... nDama h4-e1, juegan las blancas.");
  EXPECT_TRUE(AreaShows(bar, showing("JAQUE... nDama h4-e1, juegan las blancas.")));
  SetStatusText("Mov");
  EXPECT_TRUE(AreaShows(bar, showing("Mov")));
  // If the old text were erased after the new one was drawn, equal texts would wipe themselves
  // out.
  SetStatusText("Mov");
  EXPECT_TRUE(AreaShows(bar, showing("Mov"))) << "the same text twice stays visible";
  // The argument is the very variable that the call updates, so the text has to survive being its
  // own source.
  SetStatusText(statusLineText);
  EXPECT_TRUE(AreaShows(bar, showing("Mov")));
  EXPECT_EQ(statusLineText, "Mov");
  SetStatusText(std::string(300, 'i'));
  EXPECT_EQ(statusLineText.Length(), 255u);
}

}  // namespace
