/*
 * Checks the path of a key from the host to the program: translation into a character and scan
 * code, the buffer that holds it, and the reads that take it out. Key events go in through
 * KeyWentDown and KeyWentUp, either directly or scheduled on the fake host's clock, and come out
 * through KeyWaiting, ReadKeyCode and ReadPort60. Break and close requests are only recorded when
 * they arrive; the tests show where a running program then ends with code 255 and an echoed ^C.
 */
#include "platform/pc/keyboard.h"

#include <gtest/gtest.h>

#include "platform/pc/console.h"
#include "platform/pc/timer.h"
#include "tests/platform/fake_host.h"

namespace {

constexpr uint8_t kOn = kNumLockFlag, kOff = 0;

// One row of the translation table. The key lists its scan code, whether it is on the keypad, its
// character and whether Ctrl is held; when types is false the key yields no code and the last two
// fields are not compared.
struct KeyCase {
  const char* what;
  HostKey key;
  uint8_t flags;
  bool types;
  uint8_t character, scanCode;
};

// Calls TranslateKey directly, so no machine reset is needed and Num Lock comes from the flags
// argument. With Ctrl held a letter becomes its place in the alphabet: 'n' gives 14, and scan code
// 0x2C without a character still gives 26. A character without a scan code gets one looked up, as
// 'Q' gets 0x10, or 0 where there is none.
TEST(TranslateKey, MapsHostKeysToBiosCodes) {
  const KeyCase cases[] = {
      {"Enter", {scan::Enter, false, 13, false}, kOn, true, 13, 0x1C},
      {"Esc", {scan::Esc, false, 27, false}, kOn, true, 27, 0x01},
      {"Backspace", {scan::Backspace, false, 8, false}, kOn, true, 8, 0x0E},
      {"Tab", {scan::Tab, false, 0, false}, kOn, true, 9, 0x0F},
      {"Space", {scan::Space, false, ' ', false}, kOn, true, 32, 0x39},
      {"letter", {0x1E, false, 'a', false}, kOn, true, 'a', 0x1E},
      {"character only", {0, false, 'Q', false}, kOn, true, 'Q', 0x10},
      {"n with tilde", {0, false, 0xA4, false}, kOn, true, 0xA4, 0},
      {"Ctrl-A", {0x1E, false, 'a', true}, kOn, true, 1, 0x1E},
      {"Ctrl-N", {0x31, false, 'n', true}, kOn, true, 14, 0x31},
      {"Ctrl-Z by scan code", {0x2C, false, 0, true}, kOn, true, 26, 0x2C},
      {"Ctrl-Left", {scan::Left, false, 0, true}, kOn, true, 0, 0x73},
      {"Ctrl alone", {scan::Ctrl, false, 0, true}, kOn, false, 0, 0},
      {"Shift alone", {scan::LeftShift, false, 0, false}, kOn, false, 0, 0},
      {"Up", {scan::Up, false, 0, false}, kOn, true, 0, 72},
      {"Down", {scan::Down, false, 0, false}, kOff, true, 0, 80},
      {"Right", {scan::Right, false, 0, false}, kOn, true, 0, 77},
      {"Left", {scan::Left, false, 0, false}, kOn, true, 0, 75},
      {"Home", {scan::Home, false, 0, false}, kOn, true, 0, 71},
      {"End", {scan::End, false, 0, false}, kOn, true, 0, 79},
      {"PgUp", {scan::PgUp, false, 0, false}, kOn, true, 0, 73},
      {"PgDn", {scan::PgDn, false, 0, false}, kOn, true, 0, 81},
      {"F1", {scan::F1, false, 0, false}, kOn, true, 0, 59},
      {"F10", {scan::F10, false, 0, false}, kOn, true, 0, 68},
      // The keypad gives digits while Num Lock is on and the cursor keys while it is off.
      {"keypad 7, Num Lock on", {scan::Home, true, 0, false}, kOn, true, '7', 71},
      {"keypad 7, Num Lock off", {scan::Home, true, 0, false}, kOff, true, 0, 71},
      {"keypad 8, Num Lock on", {scan::Up, true, 0, false}, kOn, true, '8', 72},
      {"keypad 3, Num Lock on", {scan::PgDn, true, 0, false}, kOn, true, '3', 81},
      {"keypad 1, Num Lock off", {scan::End, true, 0, false}, kOff, true, 0, 79},
      {"keypad 5, Num Lock on", {scan::Centre, true, 0, false}, kOn, true, '5', 76},
      {"keypad 5, Num Lock off", {scan::Centre, true, 0, false}, kOff, false, 0, 0},
      {"cursor block with Num Lock on", {scan::Up, false, 0, false}, kOn, true, 0, 72},
      {"Num Lock", {scan::NumLock, false, 0, false}, kOn, false, 0, 0},
  };
  for (const KeyCase& c : cases) {
    BiosKey out;
    EXPECT_EQ(TranslateKey(c.key, c.flags, out), c.types) << c.what;
    if (!c.types) continue;
    EXPECT_EQ(out.character, c.character) << c.what;
    EXPECT_EQ(out.scanCode, c.scanCode) << c.what;
  }
}

TEST(UpperCase, OnlyLettersAToZ) {
  EXPECT_EQ(UpperCase('a'), 'A');
  EXPECT_EQ(UpperCase('z'), 'Z');
  EXPECT_EQ(UpperCase('A'), 'A');
  // '{' directly follows 'z' in ASCII, so it catches an upper bound that is one too high.
  EXPECT_EQ(UpperCase('{'), '{');
  EXPECT_EQ(UpperCase(0xA4), 0xA4);  // the run time leaves n with tilde alone
  EXPECT_EQ(UpperCase(0), 0);
}

class KeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetMachine(host, MachineOptions{}); }
  // Sends only the key going down, with Ctrl not held; a test that needs the break code calls
  // KeyWentUp itself.
  static void Press(uint8_t sc, uint8_t character = 0, bool keypad = false) {
    KeyWentDown(HostKey{sc, keypad, character, false});
  }
  FakeHost host;
};

TEST_F(KeyboardTest, ExtendedKeyReadsAsZeroThenScanCode) {
  Press(scan::F1);
  Press(0x1E, 'a');
  EXPECT_TRUE(KeyWaiting());
  EXPECT_EQ(ReadKeyCode(), 0);
  EXPECT_TRUE(KeyWaiting());  // the second half is still to come
  EXPECT_EQ(ReadKeyCode(), 59);
  EXPECT_EQ(ReadKeyCode(), 'a');
  EXPECT_FALSE(KeyWaiting());
}

// Twenty digits go in and nothing is read meanwhile, so the buffer fills at 16 and the last four
// are lost. Comparing each read with the digit sequence proves that the oldest keys are kept in
// order: the sixteenth read is '1' + 15 % 9, which is '7'.
TEST_F(KeyboardTest, FullBufferDropsKeys) {
  for (int i = 0; i < 20; ++i)
    Press(static_cast<uint8_t>(0x02 + i % 9), static_cast<uint8_t>('1' + i % 9));
  int read = 0;
  while (KeyWaiting()) {
    EXPECT_EQ(ReadKeyCode(), '1' + read % 9);
    ++read;
  }
  EXPECT_EQ(read, 16);
}

TEST_F(KeyboardTest, NumLockKeyTogglesTheFlagAndDecidesTheKeypad) {
  EXPECT_EQ(ReadKeyboardFlags() & kNumLockFlag, kNumLockFlag);  // MachineOptions: on
  Press(scan::NumLock);
  EXPECT_FALSE(KeyWaiting());
  EXPECT_EQ(ReadKeyboardFlags() & kNumLockFlag, 0);
  Press(scan::Up, 0, true);
  EXPECT_EQ(ReadKeyCode(), 0);
  EXPECT_EQ(ReadKeyCode(), 72);
  // Setting the bit by hand must act just like the key: the same keypad press that gave 0 and 72
  // now gives '8'.
  WriteKeyboardFlags(ReadKeyboardFlags() | kNumLockFlag);
  Press(scan::Up, 0, true);
  EXPECT_EQ(ReadKeyCode(), '8');

  MachineOptions off;
  off.numLockOn = false;
  ResetMachine(host, off);
  EXPECT_EQ(ReadKeyboardFlags() & kNumLockFlag, 0);
}

TEST_F(KeyboardTest, Port60HoldsTheLastMakeOrBreakCode) {
  // A break code is the make code with bit 7 set, so any value from 0x80 up means a release.
  // Below, releasing 0x1E reads as 0x9E.
  EXPECT_GE(ReadPort60(), 0x80);  // no key held at the start
  Press(scan::Enter, 13);
  EXPECT_EQ(ReadPort60(), 0x1C);
  Press(0x1E, 'a');
  KeyWentUp(0x1E);
  EXPECT_EQ(ReadPort60(), 0x9E);
  Press(scan::NumLock);
  EXPECT_EQ(ReadPort60(), 0x45);
  EXPECT_EQ(ReadKeyCode(), 13);  // reading the port leaves the buffer alone
}

TEST_F(KeyboardTest, ReadKeyCodeIdlesUntilAKeyArrives) {
  // The key exists only at 500 ms on the fake clock, so the read has to let the host wait. No tick
  // handler is installed, hence the infinite deadline checked below.
  host.At(500, [] { Press(scan::Esc, 27); });
  EXPECT_EQ(ReadKeyCode(), 27);
  EXPECT_EQ(host.now_ms, 500);
  ASSERT_FALSE(host.inputWaits.empty());
  EXPECT_TRUE(std::isinf(host.inputWaits.back()));
}

TEST_F(KeyboardTest, BreakEmptiesTheBufferEchoesAndEnds255) {
  int reads = 0;
  const int code = RunBody([&] {
    Press(0x1E, 'a');
    BreakPressed();
    // This key comes after the break and is lost as well, because the buffer is emptied when the
    // break is acted on. The run ends before ReadKeyCode can return, so reads stays 0.
    Press(0x30, 'b');
    while (!KeyWaiting()) {}
    ReadKeyCode();
    ++reads;
  });
  EXPECT_EQ(code, 255);
  EXPECT_EQ(reads, 0);
  EXPECT_EQ(host.console, "^C\n");
  EXPECT_FALSE(KeyWaiting());  // the buffer was emptied
}

TEST_F(KeyboardTest, BreakDuringAWaitForAKey) {
  host.At(100, [] { BreakPressed(); });
  EXPECT_EQ(RunBody([] { ReadKeyCode(); }), 255);
  EXPECT_EQ(host.console, "^C\n");
}

TEST_F(KeyboardTest, ACloseRequestEndsTheProgramAtTheNextPollPointEvenInTheTickHandler) {
  // A tick handler that loops on the port without reading keys, as the toolbar's tip does: the
  // break key waits for a key read, a close request does not.
  static int handlerPolls = 0;
  // The handler is a plain function pointer and cannot capture, so its counter is static and has
  // to be cleared by hand.
  handlerPolls = 0;
  host.At(100, [] { CloseRequested(); });
  const int code = RunBody([] {
    SetInterruptVector(0x1C, [] {
      for (;;) {
        ReadPort60();
        ++handlerPolls;
      }
    });
    // The first tick, at about 54.9 ms, enters the handler, which never returns. The close request
    // at 100 ms therefore has to end the program from inside it, and the clock may run at most one
    // tick period further.
    for (;;) ReadPort60();
  });
  EXPECT_EQ(code, 255);
  EXPECT_EQ(host.console, "^C\n");
  EXPECT_GT(handlerPolls, 0);
  EXPECT_LE(host.now_ms, 100 + kTickPeriodMs);

  // Outside a program run a request is not acted on (the looping handler taken away first).
  ResetMachine(host, MachineOptions{});
  CloseRequested();
  EXPECT_NO_THROW(ReadPort60());
}

TEST_F(KeyboardTest, BreakAndEndOfInputInALineInput) {
  BreakPressed();
  host.lines.push_back("C:\\BGI");
  EXPECT_EQ(RunBody([] { ConsoleReadLine(); }), 255);
  EXPECT_EQ(host.console, "^C\n");
  EXPECT_EQ(host.lines.size(), 1u);  // the break came first: the line was never read

  // With no lines queued the input is at its end, and that finishes the program just as a break
  // does.
  host.console.clear();
  host.lines.clear();
  EXPECT_EQ(RunBody([] { ConsoleReadLine(); }), 255);
  EXPECT_EQ(host.console, "^C\n");
}

}  // namespace
