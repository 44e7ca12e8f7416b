#include "platform/pc/timer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/pc/dos.h"
#include "platform/pc/keyboard.h"
#include "tests/platform/fake_host.h"

namespace {

struct TickLog {
  int entries = 0;
  int depth = 0, maxDepth = 0;
  double holdFor_ms = 0;  // how long each run of the handler waits
  std::vector<double> times;
} tickLog;

void CountingHandler() {
  ++tickLog.entries;
  tickLog.maxDepth = std::max(tickLog.maxDepth, ++tickLog.depth);
  tickLog.times.push_back(NowMs());
  if (tickLog.holdFor_ms > 0) WaitMilliseconds(static_cast<uint32_t>(tickLog.holdFor_ms));
  --tickLog.depth;
}

class TimerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetMachine(host, MachineOptions{});
    tickLog = TickLog{};
  }
  FakeHost host;
};

TEST(TickPeriod, IsTheTimerInputClockOver65536) {
  EXPECT_NEAR(kTickPeriodMs, 54.9254, 1e-4);
  EXPECT_NEAR(1000.0 / kTickPeriodMs, 18.2065, 1e-4);
}

TEST_F(TimerTest, TicksAreDeliveredDuringWaitsOnTheirBoundaries) {
  const InterruptHandler standard = GetInterruptVector(0x1C);
  SetInterruptVector(0x1C, &CountingHandler);
  EXPECT_EQ(GetInterruptVector(0x1C), &CountingHandler);
  WaitMilliseconds(1000);
  EXPECT_EQ(tickLog.entries, 18);  // 1000 / 54.9254
  EXPECT_EQ(host.now_ms, 1000);
  for (int k = 0; k < tickLog.entries; ++k)
    EXPECT_NEAR(tickLog.times[k], (k + 1) * kTickPeriodMs, 1e-9);

  // Back to the standard handler: nothing more is delivered to ours.
  SetInterruptVector(0x1C, standard);
  WaitMilliseconds(1000);
  EXPECT_EQ(tickLog.entries, 18);
}

// Polled under the standard handler (which reads no clock) until a handler is installed: its
// first tick is the first boundary after the install, also when it stands on one.
TEST_F(TimerTest, AHandlerInstalledLaterGetsTheNextBoundary) {
  for (const double periods : {0.0, 3.5, 5.0}) {
    ResetMachine(host, MachineOptions{});
    tickLog = TickLog{};
    const double start_ms = host.now_ms;
    host.now_ms = start_ms + periods * kTickPeriodMs;
    PollPoint();
    SetInterruptVector(0x1C, &CountingHandler);
    WaitMilliseconds(static_cast<uint32_t>(2 * kTickPeriodMs));
    ASSERT_FALSE(tickLog.times.empty()) << periods;
    EXPECT_NEAR(tickLog.times[0] - start_ms, (std::floor(periods) + 1) * kTickPeriodMs, 1e-9)
        << periods << " periods";
  }
}

TEST_F(TimerTest, OverdueTicksComeAsOne) {
  SetInterruptVector(0x1C, &CountingHandler);
  host.now_ms = 10 * kTickPeriodMs + 1;  // the clock jumped past ten boundaries
  PollPoint();
  PollPoint();
  EXPECT_EQ(tickLog.entries, 1);
  host.now_ms = 11 * kTickPeriodMs;
  PollPoint();
  EXPECT_EQ(tickLog.entries, 2);
}

TEST_F(TimerTest, HandlerIsNeverReenteredAndTicksFallingDueMeanwhileAreDropped) {
  tickLog.holdFor_ms = 200;  // a handler that keeps running across three boundaries
  SetInterruptVector(0x1C, &CountingHandler);
  WaitMilliseconds(600);
  EXPECT_EQ(tickLog.maxDepth, 1);
  // First run 54.9..254.9; the next tick is the first boundary after that (274.6), and so on.
  ASSERT_EQ(tickLog.entries, 3);
  EXPECT_NEAR(tickLog.times[0], kTickPeriodMs, 1e-9);
  EXPECT_NEAR(tickLog.times[1], 5 * kTickPeriodMs, 1e-9);
  EXPECT_NEAR(tickLog.times[2], 9 * kTickPeriodMs, 1e-9);
  EXPECT_FALSE(InTickHandler());
}

TEST_F(TimerTest, EndingTheProgramInsideTheHandlerLeavesNoHandlerRunning) {
  SetInterruptVector(0x1C, [] { EndProgram(9); });
  EXPECT_EQ(RunBody([] { WaitMilliseconds(100); }), 9);
  EXPECT_FALSE(InTickHandler());
}

TEST_F(TimerTest, AnEmptyVectorIsTheStandardHandler) {
  const InterruptHandler standard = GetInterruptVector(0x1C);
  SetInterruptVector(0x1C, nullptr);
  EXPECT_EQ(GetInterruptVector(0x1C), standard);
  WaitMilliseconds(200);  // delivering to it does nothing, and nothing crashes
}

// The idle rule: quiet polls in a row let the host wait; until the next tick when a handler
// is installed, for ever otherwise.
TEST_F(TimerTest, QuietPollsLetTheHostWaitUntilTheNextUsefulTick) {
  host.At(1000, [] { KeyWentDown(HostKey{scan::Esc, false, 27, false}); });
  for (int i = 0; i < kQuietPollsBeforeWait; ++i) EXPECT_FALSE(KeyWaiting());
  EXPECT_TRUE(host.inputWaits.empty());
  EXPECT_FALSE(KeyWaiting());  // the clock jumped to the key, which the next poll finds
  ASSERT_EQ(host.inputWaits.size(), 1u);
  EXPECT_TRUE(std::isinf(host.inputWaits[0]));
  EXPECT_TRUE(KeyWaiting());
  ReadKeyCode();

  SetInterruptVector(0x1C, &CountingHandler);
  host.inputWaits.clear();
  host.At(1200, [] { KeyWentDown(HostKey{scan::Esc, false, 27, false}); });
  while (!KeyWaiting()) {}
  // Woken for each tick due after 1000 ms to run the handler (19, 20, 21), then by the key
  // before the wait for tick 22 ends.
  ASSERT_EQ(host.inputWaits.size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(host.inputWaits[i], (19 + i) * kTickPeriodMs, 1e-9);
  EXPECT_EQ(tickLog.entries, 3);
  EXPECT_EQ(host.now_ms, 1200);
}

// Idling lands the clock exactly on each due time; every tick must still come once, one
// period after the one before, however the due times round.
TEST_F(TimerTest, ALongIdleWakesOncePerTick) {
  SetInterruptVector(0x1C, &CountingHandler);
  host.At(100000, [] { KeyWentDown(HostKey{scan::Esc, false, 27, false}); });
  for (int polls = 0; polls < 1000000 && !KeyWaiting(); ++polls) {}
  const int ticks = static_cast<int>(100000 / kTickPeriodMs);
  EXPECT_EQ(tickLog.entries, ticks);
  ASSERT_EQ(host.inputWaits.size(), static_cast<size_t>(ticks) + 1);
  for (size_t i = 1; i < host.inputWaits.size(); ++i)
    ASSERT_NEAR(host.inputWaits[i] - host.inputWaits[i - 1], kTickPeriodMs, 1e-6) << i;
}

TEST_F(TimerTest, InsideTheHandlerTheHostWaitsForInputOnly) {
  SetInterruptVector(0x1C, [] {
    while (!KeyWaiting()) {}
  });
  host.At(500, [] { KeyWentDown(HostKey{scan::Esc, false, 27, false}); });
  WaitMilliseconds(60);
  ASSERT_FALSE(host.inputWaits.empty());
  for (double deadline : host.inputWaits) EXPECT_TRUE(std::isinf(deadline));
  EXPECT_EQ(host.now_ms, 500);
}

}  // namespace
