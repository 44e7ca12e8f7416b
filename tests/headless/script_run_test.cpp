// Scripts driving small test programs in process: keys, clicks, lines, waits, tones, shots
// and the ways a run ends.
#include "tests/support/script_run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/pc/console.h"
#include "platform/pc/dos.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/mouse_driver.h"
#include "platform/pc/speaker.h"
#include "platform/pc/timer.h"
#include "platform/pc/vga.h"

namespace {

void WriteHex(unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "%02X ", value);
  ConsoleWrite(text);
}

// Echoes every key code in hexadecimal until Esc.
void KeyEchoBody() {
  for (;;) {
    const uint8_t c = ReadKeyCode();
    WriteHex(c);
    if (c == 0x1B) EndProgram(0);
  }
}

TEST(ScriptRun, EachKeyReachesTheBufferOnce) {
  const RunResult run = RunBodyScript(KeyEchoBody,
                                      "key a\n"
                                      "key Enter\n"
                                      "wait 100\n"
                                      "key Up\n"
                                      "down F1\n"
                                      "up F1\n"
                                      "key Ctrl-C\n"
                                      "key KP8\n"
                                      "key Space\n"
                                      "key Backspace\n"
                                      "key \xC3\xB1\n"  // ñ
                                      "key Esc\n");
  EXPECT_FALSE(run.scriptExhausted);
  EXPECT_EQ(run.exitCode, 0);
  // Num Lock on: the keypad's 8 types the digit.
  EXPECT_EQ(run.console, "61 0D 00 48 00 3B 03 38 20 08 A4 1B ");
  EXPECT_GE(run.end_ms, 100);
}

// After a key, reports the left button's press count and where it was pressed.
void PressReportBody() {
  ReadKeyCode();
  Registers r;
  r.ax = 5;
  r.bx = 0;
  MouseInterrupt(r);
  WriteHex(r.bx);
  ConsoleWrite(std::to_string(r.cx) + "," + std::to_string(r.dx));
  r.ax = 3;
  MouseInterrupt(r);
  ConsoleWrite(" " + std::to_string(r.cx) + "," + std::to_string(r.dx) + " " +
               std::to_string(r.bx));
}

TEST(ScriptRun, AClickIsOnePressAtTheClicksPosition) {
  const RunResult run = RunBodyScript(PressReportBody,
                                      "move 5 5\n"
                                      "click 100 150\n"
                                      "move 300 180\n"
                                      "key x\n");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.console, "01 100,150 300,180 0");
}

TEST(ScriptRun, HeldButtonsAreSeenUntilReleased) {
  const RunResult run = RunBodyScript(PressReportBody,
                                      "move 7 9\n"
                                      "press right\n"
                                      "key x\n");
  // No left press; the right button is down where the pointer went.
  EXPECT_EQ(run.console.substr(0, 3), "00 ");
  EXPECT_NE(run.console.find(" 7,9 2"), std::string::npos) << run.console;
}

// Draws a mark after each key, with a poll between reading the key and drawing.
void MarkAfterKeysBody() {
  Registers r;
  r.ax = 0x0012;
  VideoInterrupt(r);
  VgaSetPixel(0, 0, 1);
  for (uint8_t colour = 4; colour < 6; ++colour) {
    ReadKeyCode();
    KeyWaiting();
    VgaSetPixel(0, 0, colour);
  }
}

TEST(ScriptRun, AShotSeesTheInputBeforeItHandledToItsEnd) {
  const RunResult run = RunBodyScript(MarkAfterKeysBody,
                                      "shot before.png\n"
                                      "key x\n"
                                      "shot after.png\n"
                                      "key y\n");
  EXPECT_EQ(run.exitCode, 0);
  ASSERT_EQ(run.shots.size(), 2u);
  EXPECT_EQ(run.shots.at("before.png").At(0, 0), 0x0000AAu);  // blue
  EXPECT_EQ(run.shots.at("after.png").At(0, 0), 0xAA0000u);   // red
  EXPECT_EQ(VgaPixel(0, 0), 5);  // the last screen stays for inspection
}

// After the first key, waits in 80 ms steps until a key is waiting, never idling (as the
// about box types its lines), and tells how long it waited.
void BusyAfterKeyBody() {
  ReadKeyCode();
  const double start_ms = NowMs();
  while (!KeyWaiting()) WaitMilliseconds(80);
  WriteHex(ReadKeyCode());
  ConsoleWrite(NowMs() - start_ms >= 1000 ? "late" : "early");
  EndProgram(0);
}

TEST(ScriptRun, AProgramThatNeverIdlesStillGetsTheInputDueWhenItBeganWaiting) {
  const RunResult run = RunBodyScript(BusyAfterKeyBody, "key a\nkey b\n");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.console, "62 late");
}

// Reads lines and writes each back until the input ends.
void LineEchoBody() {
  for (;;) ConsoleWriteLine("<" + ConsoleReadLine() + ">");
}

TEST(ScriptRun, TypedLinesAreReadInOrderThenTheInputEnds) {
  const RunResult run = RunBodyScript(LineEchoBody,
                                      "type C:\\BGI\n"
                                      "type Gr\xC3\xA1"
                                      "fico\n");  // Gráfico
  EXPECT_FALSE(run.scriptExhausted);
  EXPECT_EQ(run.exitCode, 255);  // the end of input acts as the break key
  EXPECT_EQ(run.console,
            "C:\\BGI\n<C:\\BGI>\nGr\xC3\xA1"
            "fico\n<Gr\xC3\xA1"
            "fico>\n^C\n");
}

// Plays two tones, then tells whether a key came during a busy wait.
void ToneBody() {
  ToneOn(440);
  WaitMilliseconds(100);
  ToneOn(880);
  WaitMilliseconds(50);
  ToneOff();
  ToneOn(220);  // left sounding: the run's end closes it
  WaitMilliseconds(30);
  ConsoleWrite(KeyWaiting() ? "key" : "none");
}

TEST(ScriptRun, TonesAndBusyWaitsRunOnTheVirtualClock) {
  const RunResult run = RunBodyScript(ToneBody, "wait 120\nkey a\n");
  EXPECT_EQ(run.console, "key");  // the key came at 120 ms, inside the second wait
  ASSERT_EQ(run.tones.size(), 3u);
  EXPECT_EQ(run.tones[0].frequency_hz, 440u);
  EXPECT_NEAR(run.tones[0].duration_ms, 100, 1e-9);
  EXPECT_EQ(run.tones[1].frequency_hz, 880u);
  EXPECT_NEAR(run.tones[1].start_ms - run.tones[0].start_ms, 100, 1e-9);
  EXPECT_NEAR(run.tones[1].duration_ms, 50, 1e-9);
  EXPECT_EQ(run.tones[2].frequency_hz, 220u);
  EXPECT_NEAR(run.tones[2].duration_ms, 30, 1e-9);
}

void ExitSevenBody() { EndProgram(7); }
void ReadKeyBody() { ReadKeyCode(); }

TEST(ScriptRun, ARunEndsWithTheProgramOrWithTheScript) {
  RunResult run = RunBodyScript(ExitSevenBody, "");
  EXPECT_EQ(run.exitCode, 7);
  EXPECT_FALSE(run.scriptExhausted);

  run = RunBodyScript(ReadKeyBody, "wait 500\n");
  EXPECT_TRUE(run.scriptExhausted);
  EXPECT_GE(run.end_ms, 500);

  run = RunBodyScript(ReadKeyBody, "close\n");  // closing the window is the break key
  EXPECT_EQ(run.exitCode, 255);
  EXPECT_EQ(run.console.substr(0, 2), "^C");

  run = RunBodyScript(ReadKeyBody, "key Ctrl-Break\n");
  EXPECT_EQ(run.exitCode, 255);
}

TEST(ScriptRun, TheRealProgramRunsInProcessFromTheDistFolder) {
  const RunResult run = RunScript("wait 300\nshot board.png\nkey Esc\n");
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_FALSE(run.scriptExhausted);
  ASSERT_EQ(run.shots.count("board.png"), 1u);
  EXPECT_NE(run.shots.at("board.png").At(320, 10), 0u);  // the window was on the screen
  EXPECT_EQ(vga.mode, 3);                                // and the program ended in text mode
  EXPECT_FALSE(LastRunHost().WindowOpen());
}

}  // namespace
