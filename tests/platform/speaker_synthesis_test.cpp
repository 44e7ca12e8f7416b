// The speaker's samples: the timer's tones, band-limited, placed to the sample in blocks of
// any size, through the speaker model without clicks or a lasting offset.
#include "platform/pc/speaker_synthesis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "tests/support/tone_analysis.h"

namespace {

constexpr int kPerMs = kSpeakerRate_hz / 1000;
constexpr int kHalf = SpeakerSynthesis::kStepHalfWidth;

struct Change {
  double at_ms;
  uint32_t frequency_hz;
};

// Renders [0, total) in blocks of `block` samples, each change given before the block that
// first hears it, as a host that knows them ahead would.
std::vector<int16_t> Render(const std::vector<Change>& changes, int total, int block, bool model) {
  SpeakerSynthesis speaker(model);
  std::vector<int16_t> out(total);
  std::size_t next = 0;
  for (int first = 0; first < total; first += block) {
    const int count = std::min(block, total - first);
    while (next < changes.size() && changes[next].at_ms * kPerMs < first + count + kHalf) {
      speaker.ToneChanged(changes[next].at_ms, changes[next].frequency_hz);
      ++next;
    }
    speaker.Render(out.data() + first, count);
  }
  return out;
}

// Where the wave (without the speaker model) stands past half its level: a band-limited edge
// crosses half its height at its very moment, so the first and last such samples are a
// tone's ends to the sample.
struct Extent {
  int first = -1, last = -1;
  int signChanges = 0;
};

Extent Measure(const std::vector<int16_t>& s, int threshold = kSpeakerAmplitude / 2) {
  Extent e;
  for (int i = 0; i < static_cast<int>(s.size()); ++i) {
    if (std::abs(s[i]) < threshold) continue;
    if (e.first < 0) e.first = i;
    else if ((s[i] > 0) != (s[e.last] > 0)) ++e.signChanges;
    e.last = i;
  }
  return e;
}

TEST(SpeakerSynthesis, TheTimerSetsThePitch) {
  EXPECT_EQ(TimerDivisor(1500), 795u);
  EXPECT_NEAR(TimerFrequency_hz(1500), 1500.857, 0.001);
  EXPECT_NEAR(TimerFrequency_hz(100), 100.007, 0.001);
  EXPECT_EQ(TimerDivisor(10), 65536u);  // the counter's longest period
  EXPECT_EQ(TimerDivisor(0), 0u);
  EXPECT_EQ(TimerFrequency_hz(0), 0);
}

TEST(SpeakerSynthesis, AToneSitsOnItsSamplesInBlocksOfEverySize) {
  const std::vector<Change> changes{{10, 1000}, {40, 0}};
  for (bool model : {false, true}) {
    const std::vector<int16_t> whole = Render(changes, 100 * kPerMs, 100 * kPerMs, model);
    for (int block : {1, 64, 441, 4096}) {
      SCOPED_TRACE(block);
      EXPECT_EQ(Render(changes, 100 * kPerMs, block, model), whole);
    }
    if (model) continue;
    const Extent e = Measure(whole);
    EXPECT_EQ(e.first, 10 * kPerMs);
    EXPECT_EQ(e.last, 40 * kPerMs - 1);
    EXPECT_EQ(e.signChanges, 59);  // 30 ms of 1000 Hz: 60 half periods
    // Band-limited edges reach half a step's width either side of their moments, no further.
    const Extent reach = Measure(whole, 1);
    EXPECT_GE(reach.first, 10 * kPerMs - kHalf);
    EXPECT_LE(reach.last, 40 * kPerMs + kHalf);
    EXPECT_NEAR(whole[20 * kPerMs + 12], kSpeakerAmplitude, 30);  // a level between edges
  }
}

// The game's tones, a second each: what folds back from above half the rate stays about
// 90 dB down with the speaker model off (the edges alone) and lower still with it on.
TEST(SpeakerSynthesis, NothingFoldsBackIntoTheTonesOfTheGame) {
  for (uint32_t hz : {100u, 400u, 1200u, 1500u, 575u}) {
    const double f = TimerFrequency_hz(hz);
    for (bool model : {false, true}) {
      std::vector<int16_t> s = Render({{0, hz}}, 2 * kSpeakerRate_hz, 4096, model);
      s.erase(s.begin(), s.begin() + kSpeakerRate_hz / 2);  // past the start
      const std::vector<double> x = ToDouble(s.data(), static_cast<int>(s.size()));
      const double strongest = StrongestOffHarmonic_db(x, f, kSpeakerRate_hz, true);
      const std::vector<double> part(x.begin(), x.begin() + 100 * kPerMs);
      const double energy = OffHarmonicEnergy_db(part, f, kSpeakerRate_hz);
      std::printf(
          "%4u Hz, speaker model %-3s: strongest off the odd harmonics %6.1f dB, "
          "energy off the harmonics %6.1f dB\n",
          hz, model ? "on" : "off", strongest, energy);
      EXPECT_LT(strongest, -85) << hz;
      EXPECT_LT(energy, -70) << hz;
      // A square of the asked-for frequency instead of the timer's would leave much.
      if (hz == 1500) { EXPECT_GT(OffHarmonicEnergy_db(part, hz, kSpeakerRate_hz), -40); }
    }
  }
}

// Starts and stops move the wave no more than its own edges do, no offset lasts, and the
// peaks stay below half of full scale.
TEST(SpeakerSynthesis, TonesStartAndStopWithoutClicksAndComeToRest) {
  for (uint32_t hz : {100u, 400u, 1500u}) {
    SCOPED_TRACE(hz);
    // Stops at several phases of the period, a change of tone with no silence between.
    std::vector<Change> changes;
    for (int i = 0; i < 8; ++i) {
      changes.push_back({100.0 * i + 10, hz});
      changes.push_back({100.0 * i + 50 + 0.37 * i, 0});
    }
    changes.push_back({810, 1200});
    changes.push_back({850, hz});
    changes.push_back({890, 0});
    SpeakerSynthesis speaker;
    for (const Change& c : changes) speaker.ToneChanged(c.at_ms, c.frequency_hz);
    std::vector<int16_t> s(1000 * kPerMs);
    speaker.Render(s.data(), static_cast<int>(s.size()));
    // The largest move from one sample to the next within a tone's steady middle (10 to
    // 30 ms into it), and anywhere else: at the starts, stops and changes.
    int steadyStep = 0, edgeStep = 0, peak = 0;
    for (std::size_t i = 1; i < s.size(); ++i) {
      const int step = std::abs(s[i] - s[i - 1]);
      const double intoTone_ms = std::fmod(static_cast<double>(i) / kPerMs, 100.0) - 10;
      int& largest = intoTone_ms > 10 && intoTone_ms < 30 ? steadyStep : edgeStep;
      largest = std::max(largest, step);
      peak = std::max(peak, std::abs(static_cast<int>(s[i])));
    }
    std::printf("%4u Hz: peak %5d (%.1f dBFS)\n", hz, peak, 20 * std::log10(peak / 32768.0));
    EXPECT_LE(edgeStep, steadyStep * 11 / 10);
    EXPECT_LT(peak, 16384);
    // After the last stop the speaker comes back to rest: nothing but zeros, nothing kept.
    const auto tail = s.begin() + 960 * kPerMs;
    EXPECT_TRUE(std::all_of(tail, s.end(), [](int16_t v) { return v == 0; }));
    EXPECT_TRUE(speaker.Quiet());
  }
}

// A change given after the samples of its moment were made sounds at the first moment it
// still can; the tone keeps its length, the silence after it gives way.
TEST(SpeakerSynthesis, ALateToneKeepsItsLength) {
  SpeakerSynthesis speaker(false);
  std::vector<int16_t> s(60 * kPerMs);
  speaker.Render(s.data(), 10 * kPerMs);
  speaker.ToneChanged(5, 1000);
  speaker.ToneChanged(25, 0);
  speaker.ToneChanged(40, 2000);  // after the silence, on time again
  speaker.ToneChanged(45, 0);
  speaker.Render(s.data() + 10 * kPerMs, 50 * kPerMs);
  const Extent first = Measure(std::vector<int16_t>(s.begin(), s.begin() + 32 * kPerMs));
  EXPECT_GE(first.first, 10 * kPerMs + kHalf - 1);
  EXPECT_LE(first.first, 10 * kPerMs + kHalf);
  EXPECT_EQ(first.last + 1 - first.first, 20 * kPerMs);
  const Extent second = Measure(std::vector<int16_t>(s.begin() + 32 * kPerMs, s.end()));
  EXPECT_EQ(second.first + 32 * kPerMs, 40 * kPerMs);
  EXPECT_EQ(second.last + 1 - second.first, 5 * kPerMs);
}

// After a stall of the device, tones whose time has long passed are not played late.
TEST(SpeakerSynthesis, TonesLongPastAreNotPlayedLate) {
  SpeakerSynthesis speaker(false);
  std::vector<int16_t> s(300 * kPerMs);
  speaker.Render(s.data(), 200 * kPerMs);
  speaker.ToneChanged(10, 1000);
  speaker.ToneChanged(50, 0);
  speaker.ToneChanged(100, 500);
  speaker.ToneChanged(140, 0);
  speaker.ToneChanged(205, 800);  // on time
  speaker.ToneChanged(215, 0);
  speaker.Render(s.data() + 200 * kPerMs, 100 * kPerMs);
  const Extent e = Measure(std::vector<int16_t>(s.begin() + 200 * kPerMs, s.end()));
  EXPECT_EQ(e.first, 5 * kPerMs);
  EXPECT_EQ(e.last + 1, 15 * kPerMs);
}

TEST(SpeakerSynthesis, TonesItCannotMakeAreSilenceAndAFullQueueKeepsTheLastTone) {
  SpeakerSynthesis tooHigh(false);
  tooHigh.ToneChanged(0, 30000);
  std::vector<int16_t> s(10 * kPerMs);
  tooHigh.Render(s.data(), static_cast<int>(s.size()));
  EXPECT_EQ(Measure(s).first, -1);

  SpeakerSynthesis full(false);
  for (int i = 0; i < SpeakerSynthesis::kChangeQueueLength + 50; ++i)
    full.ToneChanged(1.0 + i * 0.001, i % 2 ? 700 : 0);
  full.ToneChanged(2.0, 0);  // the silence at the end must not be lost
  std::vector<int16_t> rest(100 * kPerMs);
  full.Render(rest.data(), static_cast<int>(rest.size()));
  EXPECT_EQ(rest.back(), 0);
  EXPECT_TRUE(full.Quiet());
}

// The samples are plain IEEE arithmetic: every build on every system makes these same ones
// (a compiler that fused multiplies and adds, or a library sine, would change them).
TEST(SpeakerSynthesis, EveryBuildMakesTheSameSamples) {
  const std::vector<int16_t> s = Render(
      {{1, 1500}, {301, 0}, {301, 1200}, {601, 0}, {700, 100}, {740, 0}}, 800 * kPerMs, 997, true);
  uint64_t hash = 1469598103934665603ull;
  for (int16_t v : s) hash = (hash ^ static_cast<uint16_t>(v)) * 1099511628211ull;
  EXPECT_EQ(hash, 0xa18260b5347e47c6u) << std::hex << hash;
}

}  // namespace
