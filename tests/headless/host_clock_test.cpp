// The virtual clock, the tone log and the text screen of the headless host.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "hosts/headless/headless_host.h"

namespace {

constexpr double kForever = std::numeric_limits<double>::infinity();

// A host whose events note their name and the time they were applied.
struct Recorder {
  HeadlessHost host;
  std::vector<std::pair<std::string, double>> applied;
  void Add(double delay_ms, const std::string& name) {
    host.Schedule(delay_ms, [this, name] { applied.emplace_back(name, host.NowMs()); });
  }
};

using Applied = std::vector<std::pair<std::string, double>>;

TEST(HeadlessClock, AnIdleAppliesOneDueEventAtATime) {
  Recorder r;
  r.Add(0, "a");
  r.Add(0, "b");
  r.host.WaitForInput(kForever);
  EXPECT_EQ(r.applied, (Applied{{"a", 0}}));
  r.host.WaitForInput(kForever);
  EXPECT_EQ(r.applied, (Applied{{"a", 0}, {"b", 0}}));
  EXPECT_TRUE(r.host.ScriptDone());
  EXPECT_THROW(r.host.WaitForInput(kForever), ScriptExhausted);
}

TEST(HeadlessClock, AnIdleJumpsToTheDeadlineOrToTheNextEvent) {
  Recorder r;
  r.Add(100, "a");
  r.host.WaitForInput(40);
  EXPECT_EQ(r.host.NowMs(), 40);
  EXPECT_TRUE(r.applied.empty());
  r.host.WaitForInput(30);  // a deadline already passed leaves the clock alone
  EXPECT_EQ(r.host.NowMs(), 40);
  r.host.WaitForInput(100);  // reaching the event's time applies it
  EXPECT_EQ(r.applied, (Applied{{"a", 100}}));
}

TEST(HeadlessClock, AWaitAppliesTheEventsInsideItAtTheirTimes) {
  Recorder r;
  r.Add(10, "a");
  r.Add(10, "b");
  r.Add(0, "c");
  r.Add(10, "d");
  r.host.WaitUntil(25);
  EXPECT_EQ(r.applied, (Applied{{"a", 10}, {"b", 20}, {"c", 20}}));
  EXPECT_EQ(r.host.NowMs(), 25);
  r.host.WaitUntil(30);
  EXPECT_EQ(r.applied.back(), (std::pair<std::string, double>{"d", 30}));
}

TEST(HeadlessClock, EventsDueWhenAWaitStartsWaitForTheNextIdle) {
  Recorder r;
  r.Add(0, "due");
  r.Add(5, "behind");
  r.host.WaitUntil(10);
  EXPECT_TRUE(r.applied.empty());  // order is kept: the later event waits behind the due one
  EXPECT_EQ(r.host.NowMs(), 10);
  r.host.WaitForInput(kForever);
  r.host.WaitForInput(kForever);
  EXPECT_EQ(r.applied, (Applied{{"due", 10}, {"behind", 10}}));
}

TEST(HeadlessClock, TheScriptEndsAfterItsTrailingWait) {
  Recorder r;
  r.Add(0, "a");
  r.host.ExtendScript(500);
  EXPECT_EQ(r.host.ScriptEndMs(), 500);
  r.host.WaitForInput(kForever);
  r.host.WaitForInput(200);  // idling towards a tick inside the trailing wait is fine
  EXPECT_EQ(r.host.NowMs(), 200);
  r.host.WaitForInput(600);  // the last deadline may pass the end...
  EXPECT_EQ(r.host.NowMs(), 600);
  EXPECT_THROW(r.host.WaitForInput(700), ScriptExhausted);  // ...but then the script is over
}

TEST(HeadlessClock, WaitingForeverAfterTheLastEventEndsTheScriptAtOnce) {
  Recorder r;
  r.host.ExtendScript(300);
  EXPECT_THROW(r.host.WaitForInput(kForever), ScriptExhausted);
  EXPECT_EQ(r.host.NowMs(), 300);
  HeadlessHost empty;
  EXPECT_THROW(empty.WaitForInput(50), ScriptExhausted);
}

TEST(HeadlessTones, EachToneIsRecordedWithItsStartAndDuration) {
  HeadlessHost host;
  host.ToneChanged(440);
  host.WaitUntil(100);
  host.ToneChanged(440);  // the same tone goes on
  host.WaitUntil(120);
  host.ToneChanged(880);  // another frequency ends the first
  host.WaitUntil(150);
  host.ToneChanged(0);
  host.ToneChanged(0);
  host.WaitUntil(200);
  host.ToneChanged(220);
  host.ToneChanged(0);  // started and stopped at one moment
  ASSERT_EQ(host.Tones().size(), 3u);
  const ToneRecord expected[] = {{0, 440, 120}, {120, 880, 30}, {200, 220, 0}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(host.Tones()[i].start_ms, expected[i].start_ms) << i;
    EXPECT_EQ(host.Tones()[i].frequency_hz, expected[i].frequency_hz) << i;
    EXPECT_EQ(host.Tones()[i].duration_ms, expected[i].duration_ms) << i;
  }
}

TEST(HeadlessTextScreen, LinesAreReadInOrderAndEchoedUntilTheInputEnds) {
  HeadlessHost host;
  host.QueueInputLine("first");
  host.QueueInputLine("");
  host.ConsoleOutput("Directorio: ");
  std::string line;
  ASSERT_TRUE(host.ConsoleReadLine(line));
  EXPECT_EQ(line, "first");
  ASSERT_TRUE(host.ConsoleReadLine(line));
  EXPECT_EQ(line, "");
  EXPECT_FALSE(host.ConsoleReadLine(line));
  EXPECT_EQ(host.ConsoleText(), "Directorio: first\n\n");
  host.ErrorOutput("Runtime error 2\n");
  EXPECT_EQ(host.ErrorText(), "Runtime error 2\n");
}

TEST(HeadlessWindow, OpensInTheGraphicsModeAndClosesInText) {
  HeadlessHost host;
  EXPECT_FALSE(host.WindowOpen());
  host.VideoModeChanged(0x12);
  EXPECT_TRUE(host.WindowOpen());
  host.VideoModeChanged(3);
  EXPECT_FALSE(host.WindowOpen());
}

}  // namespace
