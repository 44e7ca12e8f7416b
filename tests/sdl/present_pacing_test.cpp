// The window's pictures: one a refresh, and ahead of the refresh when nothing is expected to
// change them before it.
#include "hosts/sdl/present_pacing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

constexpr double kFrame_ms = 1000.0 / 60;

struct Pictures {
  std::vector<double> presents;  // when each picture went out
  int ownWakeUps = 0;            // pictures that needed a wake-up at their refresh
  double slowest_ms = 0;         // the longest an input waited to be shown
};

// The window host with a program that draws at each input and then sleeps until the next:
// the picture goes out when due, ahead when allowed, or else at its refresh (a wake-up of its
// own unless the next input comes first).
Pictures Simulate(const std::vector<double>& inputs) {
  PresentPacing pacing;
  pacing.SetRefresh(kFrame_ms);
  Pictures run;
  double unshownSince = PresentPacing::kNever;  // the oldest input not shown yet
  auto present = [&](double at) {
    pacing.Presented(at);
    run.presents.push_back(at);
    run.slowest_ms = std::max(run.slowest_ms, at - unshownSince);
    unshownSince = PresentPacing::kNever;
  };
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    const double t = inputs[i];
    pacing.InputArrived(t);
    unshownSince = std::min(unshownSince, t);
    if (t >= pacing.DueMs() || pacing.MayGoAhead(t, PresentPacing::kNever)) {
      present(t);
      continue;
    }
    const double next = i + 1 < inputs.size() ? inputs[i + 1] : PresentPacing::kNever;
    if (pacing.DueMs() < next) {
      present(pacing.DueMs());
      ++run.ownWakeUps;
    }
  }
  EXPECT_EQ(unshownSince, PresentPacing::kNever) << "the last input was never shown";
  return run;
}

std::vector<double> Rhythm(double gap_ms, double length_ms) {
  std::vector<double> times;
  for (double t = 1000; t < 1000 + length_ms; t += gap_ms) times.push_back(t);
  return times;
}

// At most one picture a refresh over any second of them.
int MostInOneSecond(const std::vector<double>& presents) {
  int most = 0;
  for (std::size_t i = 0; i < presents.size(); ++i) {
    const auto end = std::lower_bound(presents.begin(), presents.end(), presents[i] + 1000);
    most = std::max(most, static_cast<int>(end - presents.begin() - i));
  }
  return most;
}

TEST(PresentPacing, InputInARhythmIsShownEveryRefreshWithoutWakeUpsOfItsOwn) {
  struct Case {
    double gap_ms;
    int fewestPictures;  // in the second of input
  };
  // The pointer reported 1000, 250, 125 and 100 times a second; a key repeating 30 times.
  for (const Case c : {Case{1, 59}, Case{4, 59}, Case{8, 59}, Case{10, 59}, Case{33.3, 30}}) {
    SCOPED_TRACE(c.gap_ms);
    const Pictures run = Simulate(Rhythm(c.gap_ms, 1000));
    // Two gaps make a rhythm, and the last input waits for its refresh.
    EXPECT_LE(run.ownWakeUps, 2);
    EXPECT_GE(static_cast<int>(run.presents.size()), c.fewestPictures);
    EXPECT_LE(MostInOneSecond(run.presents), 61);
    EXPECT_LE(run.slowest_ms, kFrame_ms + 1e-9);
  }
}

// Input that comes before it was expected is shown within a refresh of the last picture, which
// may make a picture more than one a refresh now and then.
TEST(PresentPacing, IrregularInputIsShownWithinARefreshAndAboutOneARefresh) {
  struct Case {
    const char* name;
    double gap_ms, spread_ms;  // gaps from gap_ms to gap_ms + spread_ms
  };
  for (const Case c : {Case{"a pointer with the scheduler's delays", 7.5, 1.5},
                       Case{"no rhythm at all", 0.2, 11}, Case{"keys and clicks", 5, 60}}) {
    SCOPED_TRACE(c.name);
    std::vector<double> inputs;
    double t = 1000;
    for (int i = 0; i < 400; ++i)
      inputs.push_back(t += c.gap_ms + (i * 7919 % 23) * c.spread_ms / 22);
    const Pictures run = Simulate(inputs);
    EXPECT_LE(MostInOneSecond(run.presents), 63);
    EXPECT_LE(run.slowest_ms, kFrame_ms + 1e-9);
  }
}

TEST(PresentPacing, APictureGoesAheadOnlyWhenNothingIsExpectedBeforeItsRefresh) {
  PresentPacing pacing;
  pacing.SetRefresh(kFrame_ms);
  pacing.Presented(1000);
  const double due = pacing.DueMs();
  EXPECT_DOUBLE_EQ(due, 1000 + kFrame_ms);

  pacing.InputArrived(1001);  // a lone key
  EXPECT_TRUE(pacing.MayGoAhead(1001, PresentPacing::kNever));
  EXPECT_FALSE(pacing.MayGoAhead(1001, due - 5)) << "the program wakes before the refresh";
  EXPECT_TRUE(pacing.MayGoAhead(1001, due));

  // The pointer moving, reported every 2 ms: the next report comes before the refresh.
  for (double t = 1003; t <= 1009; t += 2) {
    pacing.InputArrived(t);
    EXPECT_FALSE(pacing.MayGoAhead(t, PresentPacing::kNever)) << t;
  }
  EXPECT_TRUE(pacing.MayGoAhead(1012, PresentPacing::kNever)) << "the pointer came to rest";
  EXPECT_FALSE(pacing.MayGoAhead(due, PresentPacing::kNever)) << "due: nothing to go ahead of";

  // The picture that went ahead took its refresh: the next waits for the one after...
  pacing.Presented(1014);
  EXPECT_DOUBLE_EQ(pacing.DueMs(), due + kFrame_ms);
  // ...unless input comes before the refresh it took after all.
  pacing.InputArrived(1015);
  EXPECT_DOUBLE_EQ(pacing.DueMs(), 1014 + kFrame_ms);
  // A late picture starts the count again.
  pacing.Presented(1100);
  EXPECT_DOUBLE_EQ(pacing.DueMs(), 1100 + kFrame_ms);
}

}  // namespace
