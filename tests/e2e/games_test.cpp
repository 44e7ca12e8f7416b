// Whole games in process on the headless host, with the real program and the game's files:
// promotions chosen in the dialog, a move refused in check, take-backs, and a game long enough
// to scroll the move list. Checked on the screenshots a player would see.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "hosts/headless/png_writer.h"
#include "tests/e2e/screen_reading.h"
#include "tests/support/script_run.h"

namespace {

// The pointer off the board and the panel, then the screen as a player sees it.
std::string Shoot(const std::string& name) {
  return "move 376 56\nwait 50\nshot " + name + ".png\n";
}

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

const Area kDialog{233, 200, 405, 273}, kStatusBar{6, 458, 633, 473},
    kMessageBox{411, 361, 599, 409};

// White's b-pawn walks to b7, taking on its way, and stands before the rook on a8.
const char* const kToPromotion = "a2a4 b7b5 a4b5 a7a6 b5a6 c8b7 a6b7 b8c6";

struct PromotionCase {
  const char* how;
  const char* input;  // the promotion move and the choice in the dialog
  const char *placement, *listed, *status;
};

TEST(Games, APromotionIsChosenInTheDialogByKeysOrByADoubleClick) {
  const PromotionCase cases[] = {
      // From c6, where the last click left the cursor, to b7 and up and left to a8.
      {"keys",
       "key Left\nkey Up\nkey Enter\nkey Home\nkey Enter\nwait 100\nshot dialog.png\n"
       "key Right\nkey Right\nkey Right\nkey Enter\nwait 100\n",
       "Q2qkbnr/2pppppp/2n5/8/8/8/1PPPPPPP/RNBQKBNR", "Db7xTa8",
       "Movimiento bDama b7-a8, juegan las negras."},
      // Two clicks within 250 ms on the bishop's column.
      {"double click",
       "click 100 150\nwait 100\nclick 60 110\nwait 100\nshot dialog.png\n"
       "click 330 240\nwait 100\nclick 330 240\nwait 400\n",
       "B2qkbnr/2pppppp/2n5/8/8/8/1PPPPPPP/RNBQKBNR", "Ab7xTa8",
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
  const RunResult run =
      Play(ClickMoves("e2e4 f7f5 d1h5") + "wait 600\n" + Shoot("check") +
           "click 60 150\nwait 100\n" + Shoot("picked") + "click 60 190\nwait 100\n" +
           Shoot("refused") + "click 60 150\nwait 100\n" + ClickMoves("g7g6") + Shoot("covered"));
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

const char* const kScholarsMate = "e2e4 e7e5 f1c4 b8c6 d1h5 g8f6 h5f7";

TEST(Games, TheMateIsTakenBackAndAnotherMoveTakesItsCell) {
  // Ctrl-Z after the mate, then 4. Bxf7+ in its place.
  const RunResult run =
      Play(ClickMoves(kScholarsMate) + "wait 800\n" + "key Ctrl-Z\nwait 100\n" + Shoot("undone") +
           ClickMoves("c4f7") + "wait 600\n" + Shoot("replaced"));
  EXPECT_EQ(ToneList(run.tones), FanfareTones() + " " + CheckTones());

  // The pawn comes back to f7 and the queen to h5, White is to move again; the cursor stands
  // on the queen's square. The status line and the list still tell of the mate.
  const ScreenIndices undone = Shot(run, "undone");
  EXPECT_TRUE(BoardShows(undone, "r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR"));
  EXPECT_TRUE(FramedAt(undone, "h5"));
  EXPECT_TRUE(TurnBoxShows(undone, 3, 0));
  EXPECT_TRUE(TurnMessageShows(undone, 0, 1));
  EXPECT_TRUE(StatusLineReads(undone, "JAQUE MATE, ganan las blancas."));
  const std::vector<ListRow> opening = {
      {0, "Pe2-e4", "Pe7-e5"}, {1, "Af1-c4", "Cb8-c6"}, {2, "Dd1-h5", "Cg8-f6"}};
  std::vector<ListRow> list = opening;
  list.push_back({3, "Dh5xPf7", ""});
  EXPECT_TRUE(MoveListShows(undone, list));

  // The new move is written over the taken-back one, which leaves no trace.
  const ScreenIndices replaced = Shot(run, "replaced");
  EXPECT_TRUE(BoardShows(replaced, "r1bqkb1r/pppp1Bpp/2n2n2/4p2Q/4P3/8/PPPP1PPP/RNB1K1NR"));
  EXPECT_TRUE(StatusLineReads(replaced, "JAQUE... bAlfil c4-f7, juegan las negras."));
  EXPECT_TRUE(CheckMessageShows(replaced, 1, 4));
  EXPECT_TRUE(TurnBoxShows(replaced, 3, 1));
  list.back().white = "Ac4xPf7";
  EXPECT_TRUE(MoveListShows(replaced, list));
}

TEST(Games, ACastlingTakenBackPutsKingAndRookHomeAndMayBeMadeAgain) {
  const char* const toCastling = "e2e4 d7d5 g1f3 b8c6 f1c4 c8g4";
  const char* const castled = "r2qkbnr/ppp1pppp/2n5/3p4/2B1P1b1/5N2/PPPP1PPP/RNBQ1RK1";
  const RunResult run =
      Play(ClickMoves(toCastling) + ClickMoves("e1g1") + "key Ctrl-Z\nwait 100\n" +
           Shoot("undone") + ClickMoves("e1g1") + Shoot("again"));
  EXPECT_EQ(ToneList(run.tones), "");

  const ScreenIndices undone = Shot(run, "undone");
  EXPECT_TRUE(BoardShows(undone, "r2qkbnr/ppp1pppp/2n5/3p4/2B1P1b1/5N2/PPPP1PPP/RNBQK2R"));
  EXPECT_TRUE(FramedAt(undone, "e1"));
  EXPECT_TRUE(TurnBoxShows(undone, 3, 0));

  const ScreenIndices again = Shot(run, "again");
  EXPECT_TRUE(BoardShows(again, castled));
  EXPECT_TRUE(StatusLineReads(again, "Movimiento bRey e1-g1, juegan las negras."));
  EXPECT_TRUE(MoveListShows(
      again,
      {{0, "Pe2-e4", "Pd7-d5"}, {1, "Cg1-f3", "Cb8-c6"}, {2, "Af1-c4", "Ac8-g4"}, {3, "0-0", ""}}));
}

// An Italian opening of thirteen move pairs and a fourteenth move of White's, in three parts:
// eleven pairs fill the move list, the twelfth White move scrolls it, the rest scroll on.
const char* const kLongGameFirstEleven =
    "e2e4 e7e5 g1f3 b8c6 f1c4 f8c5 c2c3 g8f6 d2d3 d7d6 e1g1 e8g8 c1g5 h7h6 g5h4 g7g5 "
    "h4g3 c8g4 b1d2 d8d7 h2h3 g4h5";
const char* const kLongGameTwelfth = "a2a4";
const char* const kLongGameRest = "a7a6 b2b4 c5a7 f1e1";
const char* const kLongGameEnd = "r4rk1/bppq1p2/p1np1n1p/4p1pb/PPB1P3/2PP1NBP/3N1PP1/R2QR1K1";

// The list's rows from the `first` to the `last` move number, as listed.
std::vector<ListRow> LongGameRows(std::size_t first, std::size_t last, bool withBlack) {
  static const std::vector<ListRow> moves = {
      {0, "Pe2-e4", "Pe7-e5"},  {1, "Cg1-f3", "Cb8-c6"},  {2, "Af1-c4", "Af8-c5"},
      {3, "Pc2-c3", "Cg8-f6"},  {4, "Pd2-d3", "Pd7-d6"},  {5, "0-0", "0-0"},
      {6, "Ac1-g5", "Ph7-h6"},  {7, "Ag5-h4", "Pg7-g5"},  {8, "Ah4-g3", "Ac8-g4"},
      {9, "Cb1-d2", "Dd8-d7"},  {10, "Ph2-h3", "Ag4-h5"}, {11, "Pa2-a4", "Pa7-a6"},
      {12, "Pb2-b4", "Ac5-a7"}, {13, "Tf1-e1", ""},
  };
  std::vector<ListRow> rows(moves.begin() + first, moves.begin() + last + 1);
  if (!withBlack) rows.back().black = "";
  return rows;
}

TEST(Games, ALongGameScrollsTheMoveListOneRowForEachWhiteMoveFromTheTwelfth) {
  // At the end the last move is taken back and another made in its place.
  const RunResult run =
      Play(ClickMoves(kLongGameFirstEleven) + Shoot("full") + ClickMoves(kLongGameTwelfth) +
           Shoot("scrolled") + ClickMoves(kLongGameRest) + Shoot("end") + "key Ctrl-Z\nwait 100\n" +
           ClickMoves("d1e2") + Shoot("replaced"));
  EXPECT_EQ(ToneList(run.tones), "");

  EXPECT_TRUE(MoveListShows(Shot(run, "full"), LongGameRows(0, 10, true)));
  EXPECT_TRUE(MoveListShows(Shot(run, "scrolled"), LongGameRows(1, 11, false)));

  const ScreenIndices end = Shot(run, "end");
  EXPECT_TRUE(MoveListShows(end, LongGameRows(3, 13, false)));
  EXPECT_TRUE(BoardShows(end, kLongGameEnd));
  EXPECT_TRUE(TurnBoxShows(end, 13, 1));
  EXPECT_TRUE(StatusLineReads(end, "Movimiento bTorre f1-e1, juegan las negras."));

  // The move made after the take-back goes into the same row: no scroll.
  std::vector<ListRow> rows = LongGameRows(3, 13, false);
  rows.back().white = "Dd1-e2";
  EXPECT_TRUE(MoveListShows(Shot(run, "replaced"), rows));
}

TEST(Games, ANewGameAfterALongOneSetsEverythingUpAgain) {
  const RunResult run = Play(
      ClickMoves(std::string(kLongGameFirstEleven) + " " + kLongGameTwelfth + " " + kLongGameRest) +
      "key Ctrl-N\nwait 100\n" + Shoot("new"));
  const ScreenIndices screen = Shot(run, "new");
  EXPECT_TRUE(BoardShows(screen, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR"));
  EXPECT_TRUE(FramedAt(screen, "e2"));
  EXPECT_TRUE(MoveListShows(screen, {}));
  EXPECT_TRUE(TurnBoxShows(screen, 0, 0));
  EXPECT_TRUE(TurnMessageShows(screen, 0, 1));
  EXPECT_TRUE(StatusLineReads(screen, "Comienza partida, juegan las blancas"));
}

}  // namespace
