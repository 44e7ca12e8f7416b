// The main loop in whole runs: cursor keys, the about box, the toolbar's tips and presses,
// the undo from keys and from the toolbar, and the tick routine's install and removal.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/state.h"
#include "platform/pc/mouse_driver.h"
#include "platform/pc/timer.h"
#include "platform/pc/vga.h"
#include "tests/shell/program_run.h"
#include "toolbar/toolbar_tick.h"
#include "toolkit/settings.h"

namespace {

using MainLoopTest = ProgramRun;

bool TickInstalled() { return GetInterruptVector(0x1C) == &ToolbarTick; }
// The hourglass (hot spot 8, 8) is the about box's pointer; the arrow's hot spot is its tip.
bool HourglassPointer() { return mouseDriver.hotX == 8 && mouseDriver.hotY == 8; }

struct CursorCase {
  const char* key;
  int column, row;  // where the cursor stands afterwards
};

TEST_F(MainLoopTest, StraightKeysWrapAndDiagonalKeysStopAtTheEdges) {
  // From e2. The keypad's corners give Home, PgUp, End and PgDn while the game runs, since
  // the start turns Num Lock off.
  const CursorCase cases[] = {
      {"Up", 5, 3},    {"Up", 5, 4},   {"Up", 5, 5},   {"Up", 5, 6},   {"Up", 5, 7},
      {"Up", 5, 8},    {"Up", 5, 1},   {"Down", 5, 8}, {"KP7", 5, 8},  {"PgUp", 5, 8},
      {"Left", 4, 8},  {"Left", 3, 8}, {"Left", 2, 8}, {"Left", 1, 8}, {"Left", 8, 8},
      {"Right", 1, 8}, {"Down", 1, 7}, {"Home", 1, 7}, {"End", 1, 7},  {"KP9", 2, 8},
      {"KP3", 3, 7},   {"KP1", 2, 6},  {"KP7", 1, 7},  {"Left", 8, 7}, {"Down", 8, 6},
      {"Down", 8, 5},  {"Down", 8, 4}, {"Down", 8, 3}, {"Down", 8, 2}, {"Down", 8, 1},
      {"PgDn", 8, 1},  {"KP1", 8, 1},  {"PgUp", 8, 1}, {"Home", 7, 2}, {"F10", 7, 2},
  };
  std::string script = "move 500 300\n";
  std::vector<std::pair<int, int>> seen(std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    std::string name = "after" + std::to_string(i);
    script += std::string("wait 20\nkey ") + cases[i].key + "\nwait 20\nshot " + name + "\n";
    probes[name] = [&seen, i] {
      EXPECT_EQ(std::pair(int(game.cursorCol), int(game.cursorRow)), FramedSquare());
      seen[i] = {game.cursorCol, game.cursorRow};
    };
  }
  EXPECT_EQ(Run(script + "key Esc"), 0);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(seen[i], std::pair(cases[i].column, cases[i].row))
        << "step " << i << ", key " << cases[i].key;
  }
}

TEST_F(MainLoopTest, ClicksOnTheBoardChooseSquaresWithEitherButton) {
  bool selectedD2 = false, movedToD4 = false;
  std::vector<uint8_t> afterMove, afterOutsideClick;
  probes["selected"] = [&] {
    selectedD2 = game.pieceSelected && game.fromCol == 4 && game.fromRow == 2 &&
                 FramedSquare() == std::pair(4, 2);
  };
  probes["moved"] = [&] {
    movedToD4 = !game.pieceSelected && Board[4][4] == 1 && Board[4][2] == 0 &&
                FramedSquare() == std::pair(4, 4);
    afterMove = ScreenNow();
  };
  probes["outside"] = [&] { afterOutsideClick = ScreenNow(); };
  // The right button picks up the pawn on d2, the left one puts it on d4; a click on the
  // status panel, outside the board and the toolbar, does nothing.
  int code =
      Run("click 180 350 right\nwait 100\nshot selected\nclick 190 260\nwait 1500\nshot moved\n"
          "click 500 300\nwait 100\nshot outside\nkey Esc");
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(selectedD2);
  EXPECT_TRUE(movedToD4);
  EXPECT_EQ(afterOutsideClick, afterMove);
}

TEST_F(MainLoopTest, AboutBoxFromF1AndFromItsButtonPutsTheScreenBack) {
  std::vector<uint8_t> before, afterF1, afterButton;
  bool openByF1 = false, openByButton = false;
  probes["before"] = [&] { before = ScreenNow(); };
  probes["openF1"] = [&] { openByF1 = HourglassPointer() && mouseDriver.maxX == 420; };
  probes["closedF1"] = [&] {
    afterF1 = ScreenNow();
    EXPECT_FALSE(HourglassPointer());
  };
  probes["openButton"] = [&] { openByButton = HourglassPointer(); };
  probes["closedButton"] = [&] {
    afterButton = ScreenNow();
    EXPECT_FALSE(HourglassPointer());
    EXPECT_EQ(FramedSquare(), std::pair(5, 2));
  };
  // F1, closed by a click; the about button, closed by a key. The key and the click that
  // close the box do not reach the main loop.
  int code =
      Run("move 500 300\nwait 50\nshot before\nkey F1\nwait 500\nshot openF1\nclick 300 200\n"
          "wait 300\nmove 500 300\nwait 50\nshot closedF1\n"
          "move 70 30\nwait 100\nclick 70 30\nwait 500\nshot openButton\nkey Space\nwait 300\n"
          "move 500 300\nwait 50\nshot closedButton\nkey Esc");
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(openByF1);
  EXPECT_TRUE(openByButton);
  // The box is gone without a trace, and the cursor frame was drawn again on e2.
  EXPECT_EQ(afterF1, before);
  EXPECT_EQ(afterButton, before);
}

TEST_F(MainLoopTest, AClickClosesTheAboutBoxOpenedWhileThePointerRestsOnTheToolbar) {
  // The tick routine watches the toolbar there; it is taken off before the box opens, so that
  // its press query cannot take the click meant for the box, at whatever moment it comes.
  std::string script = "move 126 46\nwait 400\n";
  int closed = 0;
  for (int i = 0; i < 10; ++i) {
    const std::string name = "after" + std::to_string(i);
    script += "key F1\nwait " + std::to_string(500 + 7 * i) + "\nclick 300 200\nwait 300\nshot " +
              name + "\nmove 126 46\nwait 400\n";
    probes[name] = [&closed] { closed += HourglassPointer() ? 0 : 1; };
  }
  Run(script + "key Esc\nwait 300\nkey Esc");
  EXPECT_EQ(closed, 10);
}

// White's b-pawn walks to b7 by clicks; the pointer goes to rest on the toolbar, and the keys
// take the pawn from b7 to a8, which opens the promotion dialog: a double click on the bishop
// chooses it, whatever moment it comes at (the parameter: milliseconds after the move).
class PromotionByKeysTest : public ProgramRun, public ::testing::WithParamInterface<int> {};

TEST_P(PromotionByKeysTest, ADoubleClickChoosesThePieceWithThePointerComingFromTheToolbar) {
  std::string walk;
  for (const char* move : {"a2a4", "b7b5", "a4b5", "a7a6", "b5a6", "c8b7", "a6b7", "b8c6"}) {
    for (int half = 0; half < 2; ++half) {
      const int column = move[2 * half] - 'a' + 1, row = move[2 * half + 1] - '0';
      walk += "click " + std::to_string(40 * column + 20) + " " + std::to_string(430 - 40 * row) +
              "\nwait 100\n";
    }
  }
  PieceCode promoted = 0;
  probes["after"] = [&promoted] { promoted = Board[1][8]; };
  Run(walk + "move 126 46\nwait 400\nkey Left\nkey Up\nkey Enter\nkey Home\nkey Enter\nwait " +
      std::to_string(GetParam()) +
      "\nclick 330 240\nwait 100\nclick 330 240\nwait 400\nshot after\nkey Esc");
  EXPECT_EQ(promoted, 4);  // the bishop
}

INSTANTIATE_TEST_SUITE_P(MainLoop, PromotionByKeysTest, ::testing::Range(100, 170, 7));

TEST_F(MainLoopTest, TipOfNuevoAfterTheRestAndNoneAfterAKeyUntilADiagonalMove) {
  auto tipAt = [](int px, int py) {
    return VgaPixel(px + 10, py + 11) == 0 && VgaPixel(px + 11, py + 12) == 14;
  };
  bool tip = false, noneAfterKey = true, noneAfterStraightMove = true, tipAfterDiagonal = false;
  std::vector<uint8_t> before, after;
  probes["before"] = [&] { before = ScreenNow(); };
  probes["tip"] = [&] { tip = tipAt(20, 30) && TickInstalled(); };
  probes["afterKey"] = [&] { noneAfterKey = !tipAt(20, 30) && !tipAt(20, 38); };
  probes["straight"] = [&] { noneAfterStraightMove = !tipAt(20, 38) && !tipAt(20, 30); };
  probes["diagonal"] = [&] { tipAfterDiagonal = tipAt(24, 41); };
  std::pair<int, int> framed;
  probes["after"] = [&] {
    after = ScreenNow();
    framed = FramedSquare();
  };
  int code =
      Run("move 500 300\nwait 50\nshot before\nmove 20 30\nwait 500\nshot tip\n"
          "move 500 300\nwait 100\nmove 20 30\nwait 20\ndown Right\nwait 30\nup Right\nwait 500\n"
          "shot afterKey\nmove 20 38\nwait 500\nshot straight\nmove 24 41\nwait 500\n"
          "shot diagonal\nmove 500 300\nwait 100\nshot after\nkey Esc");
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(tip);
  EXPECT_TRUE(noneAfterKey);
  EXPECT_TRUE(noneAfterStraightMove);
  EXPECT_TRUE(tipAfterDiagonal);
  // Only the Right key changed the screen: the cursor went from e2 to f2.
  EXPECT_EQ(framed, std::pair(6, 2));
  int differences = 0;
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 200; ++x) differences += before[y * 640 + x] != after[y * 640 + x];
  }
  EXPECT_EQ(differences, 0);
}

TEST_F(MainLoopTest, AButtonActsOnlyWhenReleasedOverIt) {
  bool openAfterReleaseOutside = true, openAfterReleaseInside = false, closedOnce = false;
  std::size_t clicksAfterOutside = 1;
  probes["outside"] = [&] {
    openAfterReleaseOutside = HourglassPointer();
    clicksAfterOutside = host.Tones().size();
  };
  probes["inside"] = [&] { openAfterReleaseInside = HourglassPointer(); };
  probes["closed"] = [&] { closedOnce = !HourglassPointer() && pendingCommand == 0; };
  // " Acerca de... " pressed, dragged down out of the button and released; then pressed,
  // dragged out and back in and released. Were the command carried out twice, the second box
  // would take the Esc and the script would run out.
  int code =
      Run("move 70 30\nwait 100\npress\nwait 50\nmove 70 60\nwait 50\nrelease\nwait 300\n"
          "shot outside\nmove 70 30\nwait 100\npress\nwait 50\nmove 100 30\nwait 50\nmove 70 35\n"
          "wait 50\nrelease\nwait 500\nshot inside\nkey Space\nwait 300\nmove 500 300\nwait 50\n"
          "shot closed\nkey Esc");
  EXPECT_EQ(code, 0);
  EXPECT_FALSE(openAfterReleaseOutside);
  EXPECT_EQ(clicksAfterOutside, 0u);
  EXPECT_TRUE(openAfterReleaseInside);
  EXPECT_TRUE(closedOnce);
}

TEST_F(MainLoopTest, AfterAnUndoCtrlZBeepsAndTheToolbarUndoDoesNothing) {
  std::size_t tonesAtUndo = 0, tonesAfterBeep = 0;
  std::vector<uint8_t> afterBeep, afterSecondUndo;
  bool moved = false, undone = false;
  probes["moved"] = [&] { moved = Board[5][4] == 1 && Board[5][2] == 0; };
  probes["undone"] = [&] {
    undone = !game.undoAvailable && Board[5][2] == 1 && Board[5][4] == 0;
    tonesAtUndo = host.Tones().size();
  };
  probes["beeped"] = [&] {
    tonesAfterBeep = host.Tones().size();
    afterBeep = ScreenNow();
  };
  probes["again"] = [&] { afterSecondUndo = ScreenNow(); };
  // e2-e4 by keys and taken back with the toolbar's undo; then Ctrl-Z, and the toolbar's
  // undo once more.
  const std::string toolbarUndo =
      "move 45 30\nwait 100\nclick 45 30\nwait 100\nmove 500 300\nwait 300\n";
  int code =
      Run("move 500 300\nwait 50\nkey Enter\nwait 50\nkey Up\nwait 50\nkey Up\n"
          "wait 50\nkey Enter\nwait 1500\nshot moved\n" +
          toolbarUndo + "shot undone\nkey Ctrl-Z\nwait 300\nshot beeped\n" + toolbarUndo +
          "shot again\nkey Esc");
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(moved);
  ASSERT_TRUE(undone);
  const std::vector<ToneRecord> beep = TonesSince(host, tonesAtUndo);
  ASSERT_EQ(beep.size(), 1u);
  EXPECT_EQ(beep[0].frequency_hz, 400u);
  EXPECT_DOUBLE_EQ(beep[0].duration_ms, 80);
  // The second toolbar undo: no sound, and the board and the panel as the beep left them
  // (only the button's own strip is drawn again).
  EXPECT_EQ(host.Tones().size(), tonesAfterBeep);
  int differences = 0;
  for (int i = 0; i < kScreenWidth * kScreenHeight; ++i) {
    bool inToolbar = i / kScreenWidth < 50 && i % kScreenWidth < 130;
    differences += !inToolbar && afterBeep[i] != afterSecondUndo[i];
  }
  EXPECT_EQ(differences, 0);
}

struct WatchCase {
  const char* move;  // the pointer's new place
  bool installed;    // the tick routine is on vector 1Ch a moment later
};

TEST_F(MainLoopTest, TickRoutineIsInstalledOverTheToolbarAndRemovedOutsideBoth) {
  const WatchCase cases[] = {
      {"126 46", true}, {"127 46", false}, {"126 46", true}, {"126 47", false},
      {"15 24", true},  {"200 200", true}, {"14 24", false}, {"200 200", false},
      {"126 46", true}, {"200 200", true},
  };
  std::string script;
  std::vector<int> seen(std::size(cases), -1);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    std::string name = "at" + std::to_string(i);
    // Long enough for a tip's wait on " Nuevo " to run out before the next step.
    script += std::string("move ") + cases[i].move + "\nwait 400\nshot " + name + "\n";
    probes[name] = [&seen, i] { seen[i] = TickInstalled(); };
  }
  EXPECT_EQ(Run(script + "key Esc"), 0);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(seen[i], cases[i].installed) << "pointer at " << cases[i].move;
  }
  // Installed and removed in turn, never twice in a row: what comes back is the old vector.
  // The loop ended while installed, and took the routine off.
  EXPECT_NE(savedTickVector, &ToolbarTick);
  EXPECT_FALSE(TickInstalled());
}

}  // namespace
