// The promotion dialog: the piece chosen by keys or by mouse, and the screen put back.
#include "screen/promotion.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/state.h"
#include "platform/pc/heap.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/mouse_driver.h"
#include "platform/pc/vga.h"
#include "screen/status_line.h"
#include "tests/screen/screen_fixture.h"
#include "toolkit/settings.h"

namespace {

constexpr Rect kWindow{233, 200, 405, 273};
constexpr uint8_t kFramed = 1, kPanel = 10;

class PromotionTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    DrawStartScreen();
  }
  // A pawn of the side about to reach the last row: White's e7-e8 or Black's d2-d1.
  void PawnOf(Side side) {
    // The origin goes in fromCol and fromRow and the target in the cursor, one row on in the same
    // column: (5, 7) to (5, 8) for side 0, (4, 2) to (4, 1) for side 1.
    game.sideToMove = side;
    game.selectedPiece = side == 0 ? 1 : -1;
    game.fromCol = side == 0 ? 5 : 4;
    game.fromRow = side == 0 ? 7 : 2;
    game.cursorCol = game.fromCol;
    game.cursorRow = side == 0 ? 8 : 1;
  }
  // Runs the dialog and checks what every run leaves behind.
  PieceCode Choose() {
    // Input has to be scheduled before Choose is called, because ChoosePromotion returns only with
    // a piece chosen and the events reach it while it runs.
    const std::vector<uint8_t> before = ScreenArea(kWindow);
    const std::size_t blocks = BlocksInUse();
    const int hidden = mouseDriver.hideCounter;
    const PieceCode chosen = ChoosePromotion();
    EXPECT_TRUE(AreaShows(kWindow, before)) << "the covered area is put back";
    EXPECT_EQ(BlocksInUse(), blocks);
    EXPECT_EQ(mouseDriver.hideCounter, hidden);
    EXPECT_FALSE(KeyWaiting()) << "keys typed in the dialog are discarded";
    EXPECT_EQ(panelColour, kPanel);
    return chosen;
  }
  // The frame of candidate i (1..4) in the colour, on its left edge's middle.
  static bool Framed(int i, uint8_t colour) { return VgaPixel(241 + 40 * (i - 1), 247) == colour; }
};

// The candidates are codes 2 to 5 and the dialog opens on 2, so Left wraps to 5 and a fourth Right
// returns to 2. Black gets the same codes negated.
TEST_F(PromotionTest, KeysMoveTheFrameRoundAndEnterChooses) {
  const struct {
    const char* what;
    std::vector<uint8_t> keys;  // scan codes, then Enter
    PieceCode white;
  } cases[] = {
      {"Enter at once", {}, 2},
      {"Right three times", {scan::Right, scan::Right, scan::Right}, 5},
      {"Left once wraps to the queen", {scan::Left}, 5},
      {"Right four times wraps to the rook",
       {scan::Right, scan::Right, scan::Right, scan::Right},
       2},
      {"Up and Down change nothing", {scan::Up, scan::Down}, 2},
      {"Right, Left, Right", {scan::Right, scan::Left, scan::Right}, 3},
      {"Esc, Home and F1 are ignored", {scan::Esc, scan::Home, scan::F1, scan::Right}, 3},
  };
  for (const auto& c : cases) {
    for (Side side : {Side{0}, Side{1}}) {
      PawnOf(side);
      for (uint8_t k : c.keys) Key(10, k, k == scan::Esc ? 27 : 0);
      Key(10, scan::Enter, 13);
      EXPECT_EQ(Choose(), side == 0 ? c.white : -c.white) << c.what << ", side " << int(side);
    }
  }
}

TEST_F(PromotionTest, OrdinaryKeysAreIgnored) {
  PawnOf(0);
  Key(10, 0x1E, 'a');
  Key(10, scan::Space, ' ');
  Key(10, scan::Right);
  Key(10, 0x10, 'q');
  Key(10, scan::Enter, 13);
  EXPECT_EQ(Choose(), 3);
}

TEST_F(PromotionTest, WindowShowsTheFourPiecesOfTheMoverAndThePrompt) {
  for (Side side : {Side{0}, Side{1}}) {
    PawnOf(side);
    // These checks run as a scheduled event while the dialog is open; once Choose returns, the
    // window is gone.
    After(10, [side] {
      for (int i = 1; i <= 4; ++i) {
        // Candidates 1 to 4 map to codes 2 to 5, negative for side 1.
        const int code = (i + 1) * (side == 0 ? 1 : -1);
        EXPECT_TRUE(ShowsPiece(code, 243 + 40 * (i - 1), 231, kPanel)) << code;
      }
      EXPECT_TRUE(Framed(1, kFramed)) << "opens on the rook";
      EXPECT_TRUE(Framed(2, kPanel) && Framed(3, kPanel) && Framed(4, kPanel));
      EXPECT_EQ(VgaPixel(300, 210), 1) << "title bar";
    });
    Key(10, scan::Right);
    After(10, [] {
      EXPECT_TRUE(Framed(1, kPanel)) << "the old frame is erased in the panel's colour";
      EXPECT_TRUE(Framed(2, kFramed));
    });
    Key(10, scan::Enter, 13);
    Choose();
    EXPECT_EQ(statusLineText, side == 0 ? "Corona bPeon e7-e8, elija una pieza..."
                                        : "Corona nPeon d2-d1, elija una pieza...");
  }
}

// The x decides whatever the y, as the presses at y 100 and 450 show. The samples fit strips 40
// wide from x 240: 330 lies 90 past it, 90 / 40 = 2, and code 2 + 2 = 4.
TEST_F(PromotionTest, MouseFramesByItsXAloneAndASecondPressConfirms) {
  const struct {
    const char* what;
    int x, y;
    bool secondPress;
    PieceCode white;  // with Enter after a single press
  } cases[] = {
      {"double click at x 330", 330, 240, true, 4},
      {"single click at x 290, then Enter", 290, 240, false, 3},
      {"double click on the board above the window", 375, 100, true, 5},
      {"double click below the window", 240, 450, true, 2},
      {"single click at x 399, then Enter", 399, 240, false, 5},
  };
  for (const auto& c : cases) {
    PawnOf(1);
    Click(10, c.x, c.y);
    if (c.secondPress) {
      Click(100, c.x, c.y);
    } else {
      // Enter comes 400 ms after the click, four times the gap used above for a second press, and
      // confirms the framed piece.
      Key(400, scan::Enter, 13);
    }
    EXPECT_EQ(Choose(), -c.white) << c.what;
  }
}

// 239 and 400 lie just outside the x range 240 to 399 whose ends select a candidate. Moving to
// candidate 2 first tells an ignored click from one that resets the frame.
TEST_F(PromotionTest, ClickOutsideTheCandidatesIsIgnored) {
  for (int x : {100, 239, 400, 600}) {
    PawnOf(0);
    Key(10, scan::Right);
    Click(10, x, 240);
    Click(100, x, 240);
    After(10, [x] { EXPECT_TRUE(Framed(2, kFramed)) << "the frame stays after a click at " << x; });
    Key(10, scan::Enter, 13);
    EXPECT_EQ(Choose(), 3) << x;
  }
}

// The second click comes 150 ms after the first and still confirms candidate code 4, despite the
// keys in between; Choose then checks that neither key is left waiting.
TEST_F(PromotionTest, KeysTypedWhileConfirmingAreDiscarded) {
  PawnOf(0);
  Click(10, 330, 240);
  Key(50, 0x1E, 'a');
  Key(50, 0x30, 'b');
  Click(50, 330, 240);
  EXPECT_EQ(Choose(), 4);
}

}  // namespace
