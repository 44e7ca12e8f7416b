// The speaker's sound as quadrivo-headless writes it (--wav), read back sample by sample: a
// session with every tone of the game, each at its pitch and length to the sample, alone in
// its spectrum, without clicks, with nothing between the tones and no offset left after them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/pc/speaker_synthesis.h"
#include "tests/e2e/screen_reading.h"
#include "tests/e2e/tool_folder.h"
#include "tests/support/script_run.h"
#include "tests/support/tone_analysis.h"

namespace {

constexpr double kPerMs = kSpeakerRate_hz / 1000.0;

// The PC's timer divides its 1193182 Hz clock by a whole number: the frequency it sounds.
double TimerHz(uint32_t asked_hz) { return 1193182.0 / (1193182 / asked_hz); }

struct Wave {
  std::string header;  // the first 44 bytes
  std::vector<int16_t> samples;
};

uint32_t Field(const std::string& bytes, std::size_t at, int size) {
  uint32_t v = 0;
  for (int i = size - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
  return v;
}

Wave ReadWave(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  Wave w;
  if (bytes.size() < 44) return w;
  w.header = bytes.substr(0, 44);
  w.samples.resize((bytes.size() - 44) / 2);
  for (std::size_t i = 0; i < w.samples.size(); ++i)
    w.samples[i] = static_cast<int16_t>(Field(bytes, 44 + 2 * i, 2));
  return w;
}

// Tones that follow one another without a moment of silence sound as one stretch.
struct Stretch {
  std::size_t first, last;  // tones
};

std::vector<Stretch> Stretches(const std::vector<ToneRecord>& tones) {
  std::vector<Stretch> stretches;
  for (std::size_t i = 0; i < tones.size(); ++i) {
    const bool joined =
        i > 0 && tones[i].start_ms == tones[i - 1].start_ms + tones[i - 1].duration_ms;
    if (joined) stretches.back().last = i;
    else stretches.push_back({i, i});
  }
  return stretches;
}

class SoundTest : public ToolFolderTest {
 protected:
  void SetUp() override {
    const ToolRun run =
        RunHeadlessTool({"--dir", DistDirectory(), "--tones", "tones.txt", "--wav", "sound.wav",
                         std::string(QUADRIVO_E2E_SCRIPTS) + "/every_tone.txt"},
                        folder.string());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    tones = ReadToneFile((folder / "tones.txt").string());
    wave = ReadWave((folder / "sound.wav").string());
    ASSERT_FALSE(tones.empty());
  }
  std::vector<ToneRecord> tones;
  Wave wave;
};

TEST_F(SoundTest, TheFileIsAStandardWaveOfTheWholeRunAndTheSameEveryRun) {
  const std::string& h = wave.header;
  ASSERT_EQ(h.size(), 44u);
  EXPECT_EQ(h.substr(0, 4), "RIFF");
  EXPECT_EQ(Field(h, 4, 4), 36 + 2 * wave.samples.size());
  EXPECT_EQ(h.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(Field(h, 16, 4), 16u);     // the format chunk's size
  EXPECT_EQ(Field(h, 20, 2), 1u);      // PCM
  EXPECT_EQ(Field(h, 22, 2), 1u);      // mono
  EXPECT_EQ(Field(h, 24, 4), 48000u);  // samples a second
  EXPECT_EQ(Field(h, 28, 4), 96000u);  // bytes a second
  EXPECT_EQ(Field(h, 32, 2), 2u);      // bytes a sample
  EXPECT_EQ(Field(h, 34, 2), 16u);     // bits a sample
  EXPECT_EQ(h.substr(36, 4), "data");
  EXPECT_EQ(Field(h, 40, 4), 2 * wave.samples.size());
  // The run's virtual time (its script ends with the quitting Esc) and 50 ms.
  const double last_ms = tones.back().start_ms + tones.back().duration_ms;
  EXPECT_GT(wave.samples.size(), (last_ms + 50) * kPerMs);

  const std::filesystem::path first = folder / "first.wav";
  std::filesystem::rename(folder / "sound.wav", first);
  SetUp();
  std::ifstream a(first, std::ios::binary), b(folder / "sound.wav", std::ios::binary);
  EXPECT_TRUE(
      std::equal(std::istreambuf_iterator<char>(a), {}, std::istreambuf_iterator<char>(b), {}));
}

// The session holds each of the game's tones (the about box's clicks many times over).
TEST_F(SoundTest, TheSessionPlaysEveryToneOfTheGame) {
  std::vector<std::pair<uint32_t, double>> expected{{100, 40}, {400, 80}, {1500, 300}, {1200, 300}};
  for (uint32_t hz = 575; hz >= 100; hz -= 25) expected.push_back({hz, 30});
  expected.push_back({400, 80});
  expected.push_back({100, 20});
  std::vector<std::pair<uint32_t, double>> heard;
  for (const ToneRecord& t : tones) heard.push_back({t.frequency_hz, t.duration_ms});
  ASSERT_GT(heard.size(), expected.size() + 10);
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), heard.begin()));
  EXPECT_TRUE(std::all_of(heard.begin() + static_cast<long>(expected.size()), heard.end(),
                          [](const auto& t) {
                            return t == std::pair<uint32_t, double>{100, 20};
                          }));
}

// Every tone sets the timer's count afresh: its wave starts high at its very moment and turns
// every half period of the timer's frequency until its stop. Where silence is before or after
// it, the start and stop are steps of half the wave's height, no clicks beyond that.
TEST_F(SoundTest, EveryToneStartsAndStopsOnItsSampleAtItsPitchWithoutClicks) {
  const double lag = FindSteps(wave.samples, 300 * 48 - 48, 300 * 48 + 48).front().at - 300 * 48;
  std::printf("the speaker model's delay: %.2f samples\n", lag);
  EXPECT_GE(lag, 0);
  EXPECT_LT(lag, 8);
  for (const Stretch& stretch : Stretches(tones)) {
    for (std::size_t i = stretch.first; i <= stretch.last; ++i) {
      const ToneRecord& t = tones[i];
      SCOPED_TRACE(testing::Message() << t.start_ms << " ms, " << t.frequency_hz << " Hz");
      const double start = t.start_ms * kPerMs + lag, stop = start + t.duration_ms * kPerMs;
      const double halfPeriod = kSpeakerRate_hz / (2 * TimerHz(t.frequency_hz));
      const std::vector<Step> steps =
          FindSteps(wave.samples, static_cast<int>(start) - 24, static_cast<int>(stop) + 24);
      // The turns, and the last one before the stop; one within 8 samples of the stop merges
      // with it in the speaker model's low-pass, their peaks pulled up to a sample and a half.
      std::vector<double> turns;
      for (int k = 1; start + k * halfPeriod < stop; ++k) turns.push_back(start + k * halfPeriod);
      const double lastTurn = turns.back();
      if (stop - lastTurn < 8) turns.pop_back();
      std::vector<Step> inner;
      for (const Step& step : steps)
        if (step.at > start + 2 && step.at < turns.back() + 2) inner.push_back(step);
      ASSERT_EQ(inner.size(), turns.size());
      double innerHeight = 0;
      for (std::size_t k = 0; k < turns.size(); ++k) {
        EXPECT_NEAR(inner[k].at, turns[k], 0.3);
        innerHeight = std::max(innerHeight, inner[k].height);
      }
      if (i == stretch.first) {
        EXPECT_NEAR(steps.front().at, start, 0.3);
        EXPECT_LT(steps.front().height, 0.6 * innerHeight);
      }
      if (i == stretch.last) {
        if (stop - lastTurn < 8) {
          EXPECT_GT(steps.back().at, lastTurn - 1.5);
          EXPECT_LT(steps.back().at, stop + 1.5);
          EXPECT_LT(steps.back().height, innerHeight);
        } else {
          EXPECT_NEAR(steps.back().at, stop, 0.3);
          EXPECT_LT(steps.back().height, 0.6 * innerHeight);
        }
      }
    }
  }
  const auto peak = std::minmax_element(wave.samples.begin(), wave.samples.end());
  EXPECT_GT(*peak.first, -16384);  // under -6 dBFS
  EXPECT_LT(*peak.second, 16384);
}

// Once a tone's first 20 ms have passed (the speaker model settling), what is not its
// harmonics is at least 60 dB down. 30 ms after a stretch of tones the speaker is at rest
// until the next one, and the stretch with its ring adds up to nothing: no offset is kept.
TEST_F(SoundTest, EachToneIsAloneAndSilenceIsSilent) {
  std::map<std::pair<uint32_t, double>, double> worst;
  for (const ToneRecord& t : tones) {
    if (t.duration_ms < 40) continue;
    SCOPED_TRACE(testing::Message() << t.start_ms << " ms, " << t.frequency_hz << " Hz");
    const auto start = wave.samples.begin() + static_cast<long>(t.start_ms * kPerMs);
    const std::vector<double> steady(start + 20 * 48,
                                     start + static_cast<long>(t.duration_ms * kPerMs));
    const double energy = OffHarmonicEnergy_db(steady, TimerHz(t.frequency_hz), kSpeakerRate_hz);
    EXPECT_LT(energy, -60);
    double& w = worst.try_emplace({t.frequency_hz, t.duration_ms}, -1000).first->second;
    w = std::max(w, energy);
  }
  for (const auto& [tone, db] : worst)
    std::printf("%4u Hz %3.0f ms: energy off the harmonics %.1f dB\n", tone.first, tone.second, db);

  const std::vector<Stretch> stretches = Stretches(tones);
  for (std::size_t n = 0; n < stretches.size(); ++n) {
    const ToneRecord &first = tones[stretches[n].first], &last = tones[stretches[n].last];
    SCOPED_TRACE(testing::Message() << "the stretch from " << first.start_ms << " ms");
    const int start = static_cast<int>(first.start_ms * kPerMs) - 24;
    const int rest = static_cast<int>((last.start_ms + last.duration_ms + 30) * kPerMs);
    const int next = n + 1 < stretches.size()
                         ? static_cast<int>(tones[stretches[n + 1].first].start_ms * kPerMs) - 24
                         : static_cast<int>(wave.samples.size());
    ASSERT_LT(rest, next);
    double sum = 0;
    for (int k = start; k < rest; ++k) sum += wave.samples[k];
    EXPECT_LT(std::abs(sum) / (rest - start), 0.5);
    for (int k = rest; k < next; ++k) ASSERT_EQ(wave.samples[k], 0) << k;
  }
}

}  // namespace
