// The program from start to end: the order of start-up, the processor check, Num Lock, the
// pointer shown only with the finished screen, the fade and the closing lines.
#include <gtest/gtest.h>

#include "game/state.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/mouse_driver.h"
#include "platform/pc/vga.h"
#include "tests/shell/program_run.h"

namespace {

const char* const ClosingText =
    "\nQuadrivo, ajedrez para dos jugadores, por el equipo de Quadrivo.\n"
    "\nTaller de Juegos Quadrivo, 2026.\n";

using ProgramTest = ProgramRun;

// The parameter: Num Lock on before the start.
class FullRunTest : public ProgramRun, public ::testing::WithParamInterface<bool> {};

TEST_P(FullRunTest, FromStartToTheClosingLines) {
  const bool numLockOn = GetParam();
  bool numLockInGame = numLockOn, pointerShownInGame = false, selected = false;
  std::vector<uint8_t> screenInGame;
  DacEntry white50, grey50, dark50, white295;
  probes["game"] = [&] {
    numLockInGame = (ReadKeyboardFlags() & kNumLockFlag) != 0;
    pointerShownInGame = MousePointerShown();
    screenInGame = ScreenNow();
  };
  probes["selected"] = [&] { selected = game.pieceSelected; };
  probes["fade50"] = [&] {
    white50 = vga.dac[63];
    grey50 = vga.dac[7];
    dark50 = vga.dac[56];
  };
  probes["fade295"] = [&] { white295 = vga.dac[63]; };
  MachineOptions options;
  options.numLockOn = numLockOn;
  // Esc while a piece is picked up ends the game at once; the fade is timed from it.
  int code =
      Run("move 500 300\nwait 100\nshot game\nkey Enter\nwait 50\nshot selected\n"
          "key Esc\nwait 50\nshot fade50\nwait 245\nshot fade295",
          options);

  EXPECT_EQ(code, 0);
  EXPECT_NE(numLockInGame, numLockOn);
  EXPECT_TRUE(ReadKeyboardFlags() & kNumLockFlag);
  EXPECT_TRUE(pointerShownInGame);
  EXPECT_TRUE(selected);
  // The pointer showed only once the screen was complete: what followed it in the start-up
  // changed the message box alone.
  EXPECT_GT(host.changesWhileHidden, 1000);
  ASSERT_EQ(host.screenAtFirstShow.size(), screenInGame.size());
  int differences = 0;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      bool inMessageBox = 411 <= x && x <= 599 && 361 <= y && y <= 409;
      int i = y * kScreenWidth + x;
      differences += !inMessageBox && host.screenAtFirstShow[i] != screenInGame[i];
    }
  }
  EXPECT_EQ(differences, 0);
  // 20 steps of 15 ms: after four steps 63 has lost 12, 48 lost 8 and 32 lost 4; after the
  // twentieth white stands at 3, before everything turns black and the text mode returns.
  EXPECT_EQ(white50.red, 51);
  EXPECT_EQ(white50.blue, 51);
  EXPECT_EQ(grey50.green, 40);
  EXPECT_EQ(dark50.red, 28);
  EXPECT_EQ(white295.green, 3);
  EXPECT_EQ(host.modes, (std::vector<uint8_t>{0x12, 3}));
  EXPECT_EQ(vga.mode, 3);
  EXPECT_FALSE(MousePointerShown());
  EXPECT_EQ(host.ConsoleText(), ClosingText);
  EXPECT_EQ(PieceImages, nullptr);
}

INSTANTIATE_TEST_SUITE_P(NumLock, FullRunTest, ::testing::Bool());

TEST_F(ProgramTest, OldProcessorGetsTheMessageAndNoGraphics) {
  MachineOptions options;
  options.processorClass = 1;
  EXPECT_EQ(Run("", options), 0);
  EXPECT_EQ(host.ConsoleText(), "Necesita un procesador 386 o superior.\n");
  EXPECT_TRUE(host.modes.empty());
  EXPECT_FALSE(host.WindowOpen());
}

}  // namespace
