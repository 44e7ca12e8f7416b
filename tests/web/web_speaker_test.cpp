// The page's speaker: bursts rendered a few milliseconds at a time as the clock goes on are the
// headless tool's continuous samples of the same tones, each burst from its start.
#include "hosts/web/web_speaker.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

struct Change {
  double at_ms;
  uint32_t frequency_hz;
};

// The game's tones: an empty square, a refusal, check, the about box's click; whole
// milliseconds, as the headless tool's virtual clock gives them.
const std::vector<Change> kTimeline = {{1000, 100},  {1040, 0},    {2000, 400}, {2080, 0},
                                       {3000, 1500}, {3300, 1200}, {3600, 0},   {5000, 100},
                                       {5020, 0},    {5100, 100},  {5120, 0}};

// The whole timeline as the headless tool renders it, from time 0.
std::vector<int16_t> Continuous(double end_ms) {
  SpeakerSynthesis synthesis;
  for (const Change& c : kTimeline) synthesis.ToneChanged(c.at_ms, c.frequency_hz);
  std::vector<int16_t> samples(static_cast<std::size_t>(end_ms * kSpeakerRate_hz / 1000));
  synthesis.Render(samples.data(), static_cast<int>(samples.size()));
  return samples;
}

TEST(WebSpeaker, BurstsTakenAsTheClockGoesOnAreTheContinuousSamplesFromEachStart) {
  const std::vector<int16_t> whole = Continuous(6000);
  for (const double step_ms : {1.0, 5.25, 50.0}) {
    WebSpeaker speaker;
    std::vector<std::vector<int16_t>> bursts;
    std::vector<double> starts_ms;
    std::size_t next = 0;
    int16_t block[4096];
    for (double now_ms = 0; now_ms < 6000; now_ms += step_ms) {
      // The changes that came by now, each at its own moment within the step.
      while (next < kTimeline.size() && kTimeline[next].at_ms <= now_ms) {
        if (speaker.ToneChanged(kTimeline[next].at_ms, kTimeline[next].frequency_hz)) {
          bursts.emplace_back();
          starts_ms.push_back(kTimeline[next].at_ms);
        }
        ++next;
      }
      int count;
      while ((count = speaker.Take(now_ms, block, 4096)) > 0)
        bursts.back().insert(bursts.back().end(), block, block + count);
    }
    EXPECT_FALSE(speaker.Sounding());
    // The about box's two clicks, 80 ms apart, are bursts of their own: the speaker rests
    // between them; taken only every 50 ms, the first is not yet heard at rest when the
    // second comes, and its burst goes on.
    ASSERT_EQ(bursts.size(), step_ms < 50 ? 5u : 4u) << step_ms;
    for (std::size_t b = 0; b < bursts.size(); ++b) {
      const auto first = static_cast<std::ptrdiff_t>(starts_ms[b] * kSpeakerRate_hz / 1000 -
                                                     SpeakerSynthesis::kStepHalfWidth);
      const std::vector<int16_t> expected(whole.begin() + first,
                                          whole.begin() + first + bursts[b].size());
      EXPECT_EQ(bursts[b], expected) << "burst " << b << " in steps of " << step_ms << " ms";
      // Up to the speaker at rest: nothing left after the burst, up to the next one.
      const auto end = first + static_cast<std::ptrdiff_t>(bursts[b].size());
      const auto nextStart =
          b + 1 < bursts.size()
              ? static_cast<std::ptrdiff_t>(starts_ms[b + 1] * kSpeakerRate_hz / 1000 -
                                            SpeakerSynthesis::kStepHalfWidth)
              : static_cast<std::ptrdiff_t>(whole.size());
      for (auto i = end; i < nextStart; ++i) ASSERT_EQ(whole[static_cast<std::size_t>(i)], 0) << b;
    }
  }
}

TEST(WebSpeaker, SilenceStartsNothingAndATakeNeverRunsAheadOfTheClock) {
  WebSpeaker speaker;
  EXPECT_FALSE(speaker.ToneChanged(100, 0));
  EXPECT_FALSE(speaker.Sounding());
  int16_t block[4096];
  EXPECT_EQ(speaker.Take(200, block, 4096), 0);
  ASSERT_TRUE(speaker.ToneChanged(300, 440));
  EXPECT_FALSE(speaker.ToneChanged(310, 880));  // the same burst goes on
  // 10 ms after the start: the 24 samples of lead-in and 480 of tone, less the 23 a change
  // at 10 ms could still alter.
  EXPECT_EQ(speaker.Take(310, block, 4096), 24 + 480 - 23);
  EXPECT_EQ(speaker.Take(310, block, 4096), 0);
  EXPECT_EQ(speaker.Take(320, block, 100), 100);  // never more than asked for
  EXPECT_TRUE(speaker.Sounding());
}

}  // namespace
