// The texts standing on the game's screens, as a host reads them aloud: the first screen, a
// move, a refusal, a check, a mate, the about box, a promotion, a scrolled move list and a
// take-back, the real program played in process.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/e2e/screen_reading.h"
#include "tests/support/script_run.h"

namespace {

using Texts = std::vector<std::string>;

// The texts standing wholly inside the area, in reading order.
Texts In(const std::vector<ScreenText>& texts, Area a) {
  Texts out;
  for (const ScreenText& t : texts) {
    if (t.left >= a.x1 && t.right <= a.x2 && t.top >= a.y1 && t.bottom <= a.y2)
      out.push_back(t.utf8);
  }
  return out;
}

const Area kStatusBar{5, 457, 634, 474}, kMessageBox{411, 361, 599, 409},
    kMoveList{410, 170, 600, 345}, kTurnLine{405, 110, 600, 135}, kTypingLine{215, 355, 424, 376},
    kDialog{233, 200, 405, 273}, kWholeScreen{0, 0, 639, 479};

// Plays the script (a `texts` line where the texts are read) and ends the game with Esc.
std::vector<std::vector<ScreenText>> Read(const std::string& script) {
  RunResult run = RunScript("move 376 56\nwait 300\n" + script + "key Esc\n");
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  return run.texts;
}

TEST(ScreenTexts, TheFirstScreenAMoveARefusalACheckAndAMate) {
  // A reading waits for the tones of the move before it.
  const auto texts =
      Read("texts\n" + ClickMoves("e2e5") + "wait 500\ntexts\nclick 220 350\n" + "wait 100\n" +
           ClickMoves("e2e4 d7d5 f1b5") + "wait 1000\ntexts\n" + "key Ctrl-N\nwait 300\n" +
           ClickMoves("f2f3 e7e5 g2g4 d8h4") + "wait 3000\ntexts\n");
  ASSERT_EQ(texts.size(), 4u);
  const auto& start = texts[0];
  EXPECT_EQ(In(start, kStatusBar), Texts{"Comienza partida, juegan las blancas"});
  EXPECT_EQ(In(start, kMessageBox), (Texts{"Juegan las fichas", "Blancas."}));
  EXPECT_EQ(In(start, kTurnLine), (Texts{"Turno :", "0     Blancas"}));
  EXPECT_EQ(In(start, kMoveList), Texts{});
  const Texts whole = In(start, kWholeScreen);
  for (const char* text :
       {"Quadrivo", "Estado de juego", "Jug    Blancas       Negras", "A", "H", "1", "8"})
    EXPECT_NE(std::find(whole.begin(), whole.end(), text), whole.end()) << text;
  EXPECT_EQ(whole.size(), 24u) << "each engraved letter and digit stands once";

  EXPECT_EQ(In(texts[1], kStatusBar),
            Texts{"Movimiento bPeon e2-e5 no permitido...,inténtelo de nuevo."});
  EXPECT_EQ(In(texts[1], kMessageBox), (Texts{"Movimiento Peon e2-e5", "NO permitido.    "}));

  EXPECT_EQ(In(texts[2], kStatusBar), Texts{"JAQUE... bAlfil f1-b5, juegan las negras."});
  EXPECT_EQ(In(texts[2], kMessageBox), Texts{"Jaque!"});
  EXPECT_EQ(In(texts[2], kMoveList), (Texts{"0", "Pe2-e4", "Pd7-d5", "1", "Af1-b5"}));
  EXPECT_EQ(In(texts[2], kTurnLine), (Texts{"Turno :", "1     Negras"}));

  EXPECT_EQ(In(texts[3], kStatusBar), Texts{"JAQUE MATE, ganan las negras."});
  EXPECT_EQ(In(texts[3], kMessageBox), (Texts{"Jaque Mate...!", "Ganan las Negras."}));
  EXPECT_EQ(In(texts[3], kMoveList), (Texts{"0", "Pf2-f3", "Pe7-e5", "1", "Pg2-g4", "Dd8-h4"}));
}

TEST(ScreenTexts, TheAboutBoxTypesOneLineAndLeavesTheScreenAsItWas) {
  const auto texts =
      Read(ClickMoves("e2e4") + "texts\nkey F1\nwait 1000\ntexts\nwait 2400\ntexts\n" +
           "key Space\nwait 300\ntexts\n");
  ASSERT_EQ(texts.size(), 4u);
  // Ten characters typed at 100 ms each: one text, however many writings made it.
  const Texts typing = In(texts[1], kTypingLine);
  ASSERT_EQ(typing.size(), 1u);
  EXPECT_EQ(typing[0], std::string("Taller de Juegos Quadrivo").substr(0, typing[0].size()));
  EXPECT_GE(typing[0].size(), 8u);
  // The first line cleared, the second typed in its place.
  const Texts second = In(texts[2], kTypingLine);
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0], std::string("Departamento de Juegos de Mesa").substr(0, second[0].size()));
  EXPECT_GE(second[0].size(), 5u);
  const Texts before = In(texts[0], kWholeScreen), after = In(texts[3], kWholeScreen);
  EXPECT_EQ(after, before);
}

TEST(ScreenTexts, APromotionDialogAScrolledListAndATakeBack) {
  // 1. h4 g5 2. hxg5 Nf6 3. gxf6 a6 4. fxe7 a5 5. exd8, the knight by the keys; then knights
  // out and back until the list scrolls, and the last move taken back.
  std::string rounds;
  for (int i = 0; i < 3; ++i) rounds += "c6b8 f3g1 b8c6 g1f3 ";
  const auto texts = Read(ClickMoves("h2h4 g7g5 h4g5 g8f6 g5f6 a7a6 f6e7 a6a5 e7d8") +
                          "wait 300\ntexts\nkey Right\nkey Enter\nwait 500\ntexts\n" +
                          ClickMoves("b8c6 g1f3 " + rounds) + "texts\nkey Ctrl-Z\nwait 300\n" +
                          ClickMoves("g1h3") + "texts\n");
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(In(texts[0], kDialog), Texts{"Coronar"});
  EXPECT_EQ(In(texts[0], kStatusBar), Texts{"Corona bPeon e7-d8, elija una pieza..."});
  EXPECT_EQ(In(texts[1], kDialog), Texts{});
  EXPECT_EQ(In(texts[1], kStatusBar), Texts{"Movimiento bCaballo e7-d8, juegan las negras."});
  const Texts list = In(texts[1], kMoveList);
  EXPECT_EQ(Texts(list.end() - 2, list.end()), (Texts{"4", "Ce7xDd8"}));
  // Moves 0 to 11: the list scrolled once, its top row is move 1.
  const Texts scrolled = In(texts[2], kMoveList);
  ASSERT_EQ(scrolled.size(), 32u);
  EXPECT_EQ(Texts(scrolled.begin(), scrolled.begin() + 3), (Texts{"1", "Ph4xPg5", "Cg8-f6"}));
  EXPECT_EQ(Texts(scrolled.end() - 3, scrolled.end()), (Texts{"Cb8-c6", "11", "Cg1-f3"}));
  EXPECT_EQ(In(texts[2], kTurnLine), (Texts{"Turno :", "11     Negras"}));
  // Taken back and replaced, the move's cell holds the new move alone.
  const Texts replaced = In(texts[3], kMoveList);
  ASSERT_EQ(replaced.size(), 32u);
  EXPECT_EQ(Texts(replaced.end() - 2, replaced.end()), (Texts{"11", "Cg1-h3"}));
}

}  // namespace
