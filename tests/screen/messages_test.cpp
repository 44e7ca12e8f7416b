// The four messages of the message box: their pictures, icons and texts.
#include "screen/messages.h"

#include <gtest/gtest.h>

#include "game/state.h"
#include "platform/pc/graph.h"
#include "platform/pc/vga.h"
#include "tests/screen/screen_fixture.h"
#include "toolkit/bitmap.h"

namespace {

constexpr Rect kBox{411, 361, 599, 409};
constexpr uint8_t kBoxColour = 8;
constexpr uint8_t kScenery = 5;  // a colour the layout never uses

// Width and height come from bytes 18 and 22 of the icon file, less one for the included corner: a
// width of 32 at x 445 would give columns 445 to 476.
Rect IconArea(const char* name, int x, int y) {
  return {x, y, x + ReadFileByte(name, 18) - 1, y + ReadFileByte(name, 22) - 1};
}

// Every drawn pixel of the icon stands at its place (its transparent ones show what lies under).
::testing::AssertionResult ShowsIcon(const char* name, int16_t x, int16_t y) {
  const Rect area = IconArea(name, x, y);
  // A size byte of 0 puts the far corner before the near one, which would leave no pixels to
  // compare.
  if (area.x2 < x || area.y2 < y) return ::testing::AssertionFailure() << name << " is empty";
  // Whatever still has the scenery colour after drawing was left transparent by the icon and is
  // skipped below. DrawnOver puts the screen back before ScreenArea reads what the message drew.
  const std::vector<uint8_t> icon = DrawnOver(area, kScenery, [=] { DrawBitmap(name, x, y, 3); });
  const std::vector<uint8_t> shown = ScreenArea(area);
  int drawn = 0;
  for (std::size_t i = 0; i < icon.size(); ++i) {
    if (icon[i] == kScenery) continue;
    ++drawn;
    if (shown[i] != icon[i]) return ::testing::AssertionFailure() << name << " differs at " << i;
  }
  // An icon that is transparent throughout would otherwise pass without one comparison.
  if (drawn == 0) return ::testing::AssertionFailure() << name << " draws nothing";
  return ::testing::AssertionSuccess();
}

// The lines of a message in the small font on the box's dark grey.
struct Line {
  int x, y, size, colour;
  const char* text;
};
std::vector<uint8_t> TextShowing(Rect area, std::initializer_list<Line> lines) {
  return DrawnOver(area, kBoxColour, [&] {
    for (const Line& l : lines) SmallText(l.x, l.y, l.size, LeftText, BottomText, l.colour, l.text);
  });
}

class MessageTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    DrawStartScreen();
  }
  // Scenery in the box, which each message must clear first.
  void Spoil() { PaintArea(kBox, kScenery); }
};

// With no piece selected the picture is the pawn of the side to move, 1 or -1, although
// selectedPiece holds 4; otherwise it is the selected piece, whose sign tells its side.
TEST_F(MessageTest, TurnMessageShowsThePawnOfTheSideOrTheSelectedPiece) {
  const struct {
    Side side;
    bool pieceSelected;
    PieceCode selected, shown;
    const char* sideLine;
  } cases[] = {{0, false, 4, 1, "Blancas."},
               {1, false, 4, -1, "Negras."},
               {0, true, 3, 3, "Blancas."},
               {1, true, -5, -5, "Negras."}};
  const Rect textArea{486, 362, 598, 408};
  for (const auto& c : cases) {
    game.sideToMove = c.side;
    game.pieceSelected = c.pieceSelected;
    game.selectedPiece = c.selected;
    Spoil();
    ShowTurnMessage();
    // The piece fills x 415 to 447 and the arrow starts at 445, so the pixels they share are left
    // to ShowsIcon.
    EXPECT_TRUE(ShowsPiece(c.shown, 415, 368, kBoxColour, IconArea("arrow2.ico", 445, 370)));
    EXPECT_TRUE(ShowsIcon("arrow2.ico", 445, 370));
    EXPECT_TRUE(AreaShows(textArea, TextShowing(textArea, {{490, 380, 4, 15, "Juegan las fichas"},
                                                           {490, 395, 4, 15, c.sideLine}})))
        << c.sideLine;
    EXPECT_EQ(CountColour(kBox, kScenery), 0);
  }
}

// The move runs from fromCol and fromRow to the cursor's square: -3 from (7, 8) to (7, 6) reads
// "Caballo g8-g6". The sign shows in the picture, not in the text.
TEST_F(MessageTest, RefusedMessageNamesTheMoveWithoutTheColourLetter) {
  const struct {
    PieceCode piece;
    int16_t fromCol, fromRow, toCol, toRow;
    const char* first;
  } cases[] = {{1, 5, 2, 5, 5, "Movimiento Peon e2-e5"},
               {-3, 7, 8, 7, 6, "Movimiento Caballo g8-g6"}};
  const Rect textArea{456, 362, 598, 408};
  for (const auto& c : cases) {
    game.selectedPiece = c.piece;
    game.fromCol = c.fromCol;
    game.fromRow = c.fromRow;
    game.cursorCol = c.toCol;
    game.cursorRow = c.toRow;
    Spoil();
    ShowRefusedMessage();
    EXPECT_TRUE(ShowsPiece(c.piece, 415, 368, kBoxColour, IconArea("arrow1.ico", 422, 377)));
    EXPECT_TRUE(ShowsIcon("arrow1.ico", 422, 377));
    EXPECT_TRUE(
        AreaShows(textArea, TextShowing(textArea, {{458, 380, 4, 15, c.first},
                                                   {458, 395, 4, 15, "NO permitido.    "}})))
        << c.first;
    EXPECT_EQ(CountColour(kBox, kScenery), 0);
  }
}

// sideToMove is the side in check and selectedPiece the piece that gave it, so the pictures have
// opposite signs: side 1 with checker 5 shows king -6.
TEST_F(MessageTest, CheckMessageShowsTheKingInCheckAndThePieceThatGaveIt) {
  const struct {
    Side side;
    PieceCode checker, king;
  } cases[] = {{1, 5, -6}, {0, -2, 6}};
  const Rect textArea{514, 362, 598, 408};
  for (const auto& c : cases) {
    game.sideToMove = c.side;
    game.selectedPiece = c.checker;
    Spoil();
    ShowCheckMessage();
    EXPECT_TRUE(ShowsPiece(c.king, 415, 368, kBoxColour));
    EXPECT_TRUE(ShowsPiece(c.checker, 480, 368, kBoxColour, IconArea("jaque.ico", 449, 371)));
    EXPECT_TRUE(ShowsIcon("jaque.ico", 449, 371));
    // The title is drawn twice in one colour, the second time one pixel right and up, which
    // thickens the strokes; an exact match needs both passes.
    EXPECT_TRUE(AreaShows(textArea, TextShowing(textArea, {{515, 396, 6, 11, "Jaque!"},
                                                           {516, 395, 6, 11, "Jaque!"}})));
    EXPECT_EQ(CountColour(kBox, kScenery), 0);
  }
}

TEST_F(MessageTest, MateMessageShowsTheWinnersKing) {
  const struct {
    Side side;  // the side to move, which is mated
    PieceCode winner;
    const char* line;
  } cases[] = {{1, 6, "Ganan las Blancas."}, {0, -6, "Ganan las Negras."}};
  const Rect textArea{462, 362, 598, 408};
  for (const auto& c : cases) {
    game.sideToMove = c.side;
    // A decoy that must not show up: the king, 6 or -6, has to follow from the side to move, not
    // from selectedPiece.
    game.selectedPiece = 5;
    Spoil();
    ShowMateMessage();
    EXPECT_TRUE(ShowsPiece(c.winner, 415, 368, kBoxColour, IconArea("jMate.ico", 427, 374)));
    EXPECT_TRUE(ShowsIcon("jMate.ico", 427, 374));
    EXPECT_TRUE(AreaShows(textArea, TextShowing(textArea, {{465, 380, 6, 10, "Jaque Mate...!"},
                                                           {466, 381, 6, 10, "Jaque Mate...!"},
                                                           {465, 397, 4, 15, c.line}})))
        << c.line;
    EXPECT_EQ(CountColour(kBox, kScenery), 0);
  }
}

}  // namespace
