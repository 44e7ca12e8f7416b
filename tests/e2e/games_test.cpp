// Whole games in process on the headless host, with the real program and the game's files:
// promotions chosen in the dialog, a move refused in check, take-backs, and a game long enough
// to scroll the move list. Checked on the screenshots a player would see.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/host/headless/png_writer.h"
#include "tests/e2e/screen_reading.h"
#include "tests/support/script_run.h"

namespace {

// The pointer off the board and the panel, then the screen as a player sees it.
std::string Shoot(const std::string& name) { return "move 376 56\nwait 50\nshot " + name + ".png\n"; }

// Plays the script, which ends the program with Esc. With QUADRIVO_E2E_SHOTS naming a folder,
// the screenshots are also written there to be looked at.
RunResult Play(const std::string& script) {
  RunResult run = RunScript("move 376 56\nwait 300\n" + script + "key Esc\n");
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_FALSE(run.scriptExhausted);
  if (const char* folder = std::getenv("QUADRIVO_E2E_SHOTS")) {
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    static int runs = 0;
    ++runs;
    for (const auto& [name, shot] : run.shots) {
      std::string error;
      const std::string path =
          std::string(folder) + "/" + test + "-" + std::to_string(runs) + "-" + name;
      EXPECT_TRUE(WritePng(path, shot, error)) << error;
    }
  }
  return run;
}

ScreenIndices Shot(const RunResult& run, const std::string& name) {
  auto found = run.shots.find(name + ".png");
  if (found == run.shots.end()) {
    ADD_FAILURE() << "no shot " << name;
    return ScreenIndices{std::vector<uint8_t>(640 * 480, kNoColour)};
  }
  return Indices(found->second);
}

std::vector<uint8_t> AreaOf(const ScreenIndices& screen, Area a) {
  std::vector<uint8_t> pixels;
  for (int y = a.y1; y <= a.y2; ++y) {
    for (int x = a.x1; x <= a.x2; ++x) pixels.push_back(screen.At(x, y));
  }
  return pixels;
}

const Area kDialog{233, 200, 405, 273}, kStatusBar{6, 458, 633, 473}, kMessageBox{411, 361, 599, 409};

// White's b-pawn walks to b7, taking on its way, and stands before the rook on a8.
const char* const kToPromotion = "a2a4 b7b5 a4b5 a7a6 b5a6 c8b7 a6b7 b8c6";

struct PromotionCase {
  const char* how;
  const char* input;  // the promotion move and the choice in the dialog
  int piece;
  const char* placement, *listed, *status;
};

TEST(Games, APromotionIsChosenInTheDialogByKeysOrByADoubleClick) {
  const PromotionCase cases[] = {
      // From c6, where the last click left the cursor, to b7 and up and left to a8.
      {"keys", "key Left\nkey Up\nkey Enter\nkey Home\nkey Enter\nwait 100\nshot dialog.png\n"
               "key Right\nkey Right\nkey Right\nkey Enter\nwait 100\n",
       5, "Q2qkbnr/2pppppp/2n5/8/8/8/1PPPPPPP/RNBQKBNR", "Db7xTa8",
       "Movimiento bDama b7-a8, juegan las negras."},
      // Two clicks within 250 ms on the bishop's column.
      {"double click", "click 100 150\nwait 100\nclick 60 110\nwait 100\nshot dialog.png\n"
                       "click 330 240\nwait 100\nclick 330 240\nwait 400\n",
       4, "B2qkbnr/2pppppp/2n5/8/8/8/1PPPPPPP/RNBQKBNR", "Ab7xTa8",
       "Movimiento bAlfil b7-a8, juegan las negras."},
  };
  for (const PromotionCase& c : cases) {
    SCOPED_TRACE(c.how);
    const RunResult run =
        Play(ClickMoves(kToPromotion) + Shoot("before") + c.input + Shoot("after"));
    EXPECT_EQ(ToneList(run.tones), "");

    // The dialog opens on the rook, with White's four candidates and the prompt.
    const ScreenIndices dialog = Shot(run, "dialog");
    EXPECT_TRUE(StatusLineReads(dialog, "Corona bPeon b7-a8, elija una pieza..."));
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(PieceShows(dialog, i + 2, 243 + 40 * i, 231, 10));
    EXPECT_EQ(dialog.At(241, 247), 1);
    EXPECT_EQ(dialog.At(281, 247), 10);

    // Closed, it leaves the screen under it as it was; the chosen piece stands on a8.
    const ScreenIndices before = Shot(run, "before"), after = Shot(run, "after");
    EXPECT_TRUE(AreaShows(after, kDialog, AreaOf(before, kDialog)));
    EXPECT_TRUE(BoardShows(after, c.placement));
    EXPECT_TRUE(StatusLineReads(after, c.status));
    EXPECT_TRUE(TurnBoxShows(after, 4, 1));
    EXPECT_TRUE(MoveListShows(after, {{0, "Pa2-a4", "Pb7-b5"},
                                      {1, "Pa4xPb5", "Pa7-a6"},
                                      {2, "Pb5xPa6", "Ac8-b7"},
                                      {3, "Pa6xAb7", "Cb8-c6"},
                                      {4, c.listed, ""}}));
  }
}

TEST(Games, AMoveRefusedInCheckSoundsOnlyTheLowToneAndKeepsTheCheckMessage) {
  // 1. e4 f5 2. Qh5+; Black tries a7-a6, puts the pawn back down and covers with g6. The
  // check's tones take 600 ms, in which the program hears nothing.
  const RunResult run = Play(ClickMoves("e2e4 f7f5 d1h5") + "wait 600\n" + Shoot("check") +
                             "click 60 150\nwait 100\n" + Shoot("picked") +
                             "click 60 190\nwait 100\n" + Shoot("refused") + "click 60 150\nwait 100\n" +
                             ClickMoves("g7g6") + Shoot("covered"));
  EXPECT_EQ(ToneList(run.tones), CheckTones() + " 400/80");

  const ScreenIndices check = Shot(run, "check");
  EXPECT_TRUE(StatusLineReads(check, "JAQUE... bDama d1-h5, juegan las negras."));
  EXPECT_TRUE(CheckMessageShows(check, 1, 5));
  EXPECT_TRUE(TurnBoxShows(check, 1, 1));

  // Picking up the pawn shows it in the message box; the refusal changes neither that nor
  // the status line. The pawn stays picked up (on green), with the cursor back on it.
  const ScreenIndices picked = Shot(run, "picked"), refused = Shot(run, "refused");
  EXPECT_TRUE(TurnMessageShows(picked, 1, -1));
  EXPECT_TRUE(AreaShows(refused, kStatusBar, AreaOf(check, kStatusBar)));
  EXPECT_TRUE(AreaShows(refused, kMessageBox, AreaOf(picked, kMessageBox)));
  EXPECT_TRUE(FramedAt(refused, "a7"));
  EXPECT_TRUE(PieceShows(refused, -1, SquareLeft(1) + 3, SquareTop(7) + 3, 10));
  const Area a6{SquareLeft(1) + 3, SquareTop(6) + 3, SquareLeft(1) + 36, SquareTop(6) + 36};
  EXPECT_EQ(CountColour(refused, a6, SquareColour(1, 6)), 34 * 34);

  const ScreenIndices covered = Shot(run, "covered");
  EXPECT_TRUE(BoardShows(covered, "rnbqkbnr/ppppp2p/6p1/5p1Q/4P3/8/PPPP1PPP/RNB1KBNR"));
  EXPECT_TRUE(StatusLineReads(covered, "Movimiento nPeon g7-g6, juegan las blancas."));
  EXPECT_TRUE(TurnMessageShows(covered, 0, 1));
  EXPECT_TRUE(TurnBoxShows(covered, 2, 0));
}

}  // namespace
