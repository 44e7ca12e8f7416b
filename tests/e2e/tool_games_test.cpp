// The games of scripts/ played through the real quadrivo-headless, as a person runs them:
// screenshots and the tone log written by the tool, read back and checked where it matters.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/screen_reading.h"
#include "tests/e2e/tool_folder.h"
#include "tests/support/script_run.h"

namespace {

namespace fs = std::filesystem;

const char* const kStartPlacement = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR";

class ToolGameTest : public ToolFolderTest {
 protected:
  // Runs a script of scripts/ in the test's folder, with the game's files in build/dist.
  ToolRun Play(const std::string& script) {
    return RunHeadlessTool({"--dir", DistDirectory(), "--tones", "tones.txt",
                            std::string(QUADRIVO_E2E_SCRIPTS) + "/" + script},
                           folder.string());
  }
  ScreenIndices Shot(const std::string& name) { return ShotFile((folder / name).string()); }
  std::vector<ToneRecord> Tones() { return ReadToneFile((folder / "tones.txt").string()); }
};

struct MateGame {
  const char* script;
  const char* placement;  // after the mate
  const char* status;
  int winner;
  int moveNumber, sideToMove;
  std::vector<ListRow> list;
  const char* mateSquare;  // where the mating piece stands, under the cursor
};

TEST_F(ToolGameTest, MatesEndWithTheMateMessageAndTheFanfare) {
  const MateGame games[] = {
      {"scholars_mate.txt",
       "r1bqkb1r/pppp1Qpp/2n2n2/4p3/2B1P3/8/PPPP1PPP/RNB1K1NR",
       "JAQUE MATE, ganan las blancas.",
       0,
       3,
       1,
       {{0, "Pe2-e4", "Pe7-e5"},
        {1, "Af1-c4", "Cb8-c6"},
        {2, "Dd1-h5", "Cg8-f6"},
        {3, "Dh5xPf7", ""}},
       "f7"},
      {"fools_mate.txt",
       "rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR",
       "JAQUE MATE, ganan las negras.",
       1,
       2,
       0,
       {{0, "Pf2-f3", "Pe7-e5"}, {1, "Pg2-g4", "Dd8-h4"}},
       "h4"},
  };
  for (const MateGame& g : games) {
    SCOPED_TRACE(g.script);
    const ToolRun run = Play(g.script);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(IsClosingLines(run.out)) << run.out;

    // Nothing sounds but the fanfare: twenty falling tones back to back, then the low one.
    const std::vector<ToneRecord> tones = Tones();
    EXPECT_EQ(ToneList(tones), FanfareTones());
    for (std::size_t i = 1; i < tones.size(); ++i)
      EXPECT_DOUBLE_EQ(tones[i].start_ms, tones[i - 1].start_ms + tones[i - 1].duration_ms);

    const ScreenIndices mate = Shot("mate.png");
    EXPECT_TRUE(BoardShows(mate, g.placement));
    EXPECT_TRUE(FramedAt(mate, g.mateSquare));
    EXPECT_TRUE(StatusLineReads(mate, g.status));
    EXPECT_TRUE(MateMessageShows(mate, g.winner));
    EXPECT_TRUE(TurnBoxShows(mate, g.moveNumber, g.sideToMove));
    EXPECT_TRUE(MoveListShows(mate, g.list));
  }
}

TEST_F(ToolGameTest, TheScholarsMateStartsFromTheOpeningPosition) {
  ASSERT_EQ(Play("scholars_mate.txt").exitCode, 0);
  const ScreenIndices start = Shot("start.png");
  EXPECT_TRUE(BoardShows(start, kStartPlacement));
  EXPECT_TRUE(FramedAt(start, "e2"));
  EXPECT_TRUE(StatusLineReads(start, "Comienza partida, juegan las blancas"));
  EXPECT_TRUE(TurnBoxShows(start, 0, 0));
  EXPECT_TRUE(TurnMessageShows(start, 0, 1));
  EXPECT_TRUE(MoveListShows(start, {}));
}

TEST_F(ToolGameTest, CastlingCarriesTheRookAcrossOnEitherWing) {
  const ToolRun run = Play("castling.txt");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(IsClosingLines(run.out)) << run.out;
  EXPECT_EQ(ToneList(Tones()), "");  // not one move refused

  // White on the king's side: king e1 to g1, rook h1 to f1.
  const ScreenIndices kingSide = Shot("short.png");
  EXPECT_TRUE(BoardShows(kingSide, "r2qkbnr/ppp1pppp/2n5/3p4/2B1P1b1/5N2/PPPP1PPP/RNBQ1RK1"));
  EXPECT_TRUE(FramedAt(kingSide, "g1"));
  EXPECT_TRUE(StatusLineReads(kingSide, "Movimiento bRey e1-g1, juegan las negras."));
  EXPECT_TRUE(TurnBoxShows(kingSide, 3, 1));
  EXPECT_TRUE(MoveListShows(
      kingSide,
      {{0, "Pe2-e4", "Pd7-d5"}, {1, "Cg1-f3", "Cb8-c6"}, {2, "Af1-c4", "Ac8-g4"}, {3, "0-0", ""}}));

  // Black on the queen's side: king e8 to c8, rook a8 to d8.
  const ScreenIndices queenSide = Shot("long.png");
  EXPECT_TRUE(BoardShows(queenSide, "2kr1bnr/pppqpppp/2n5/3p4/2B1P1b1/3P1N2/PPP2PPP/RNBQ1RK1"));
  EXPECT_TRUE(FramedAt(queenSide, "c8"));
  EXPECT_TRUE(StatusLineReads(queenSide, "Movimiento nRey e8-c8, juegan las blancas."));
  EXPECT_TRUE(TurnBoxShows(queenSide, 5, 0));
  EXPECT_TRUE(TurnMessageShows(queenSide, 0, 1));
  EXPECT_TRUE(MoveListShows(queenSide, {{0, "Pe2-e4", "Pd7-d5"},
                                        {1, "Cg1-f3", "Cb8-c6"},
                                        {2, "Af1-c4", "Ac8-g4"},
                                        {3, "0-0", "Dd8-d7"},
                                        {4, "Pd2-d3", "0-0-0"}}));
}

}  // namespace
