// The square wave: tone changes land on the samples of their times, in any buffer split.
#include "hosts/sdl/sdl_audio.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int kRate = 44100;

// Renders [0, total) in buffers of `chunk` samples, as the callback would.
std::vector<int16_t> Render(SquareWave& wave, int total, int chunk) {
  std::vector<int16_t> out(total);
  for (int first = 0; first < total; first += chunk) {
    const int count = std::min(chunk, total - first);
    RenderSquareWave(wave, out.data() + first, count, first * 1000.0 / kRate);
  }
  return out;
}

struct Sound {
  int first = -1, last = -1;  // first and last sounding sample
  int flips = 0;              // sign changes between them
};

Sound Analyse(const std::vector<int16_t>& s) {
  Sound r;
  for (int i = 0; i < static_cast<int>(s.size()); ++i) {
    if (s[i] == 0) continue;
    if (r.first < 0) r.first = i;
    else if ((s[i] > 0) != (s[r.last] > 0)) ++r.flips;
    r.last = i;
  }
  return r;
}

TEST(SquareWave, ToneLastsFromItsStartToItsEndInEveryBufferSize) {
  for (int chunk : {64, 512, 1000, 4096}) {
    SCOPED_TRACE(chunk);
    SquareWave wave;
    wave.sampleRate_hz = kRate;
    QueueToneChange(wave, {10.0, 1000});
    QueueToneChange(wave, {40.0, 0});
    const std::vector<int16_t> samples = Render(wave, kRate / 10, chunk);
    const Sound s = Analyse(samples);
    EXPECT_EQ(s.first, 441);                         // the first sample at or after 10 ms
    EXPECT_NEAR(s.last - s.first + 1, 1323, 1);      // 30 ms
    EXPECT_NEAR(s.flips, 59, 1);                     // 1000 Hz: two flips a millisecond
    EXPECT_EQ(samples[s.first], kSpeakerAmplitude);  // a tone starts its period afresh
    EXPECT_EQ(wave.queueCount, 0);
  }
}

TEST(SquareWave, ChangesOfThePastApplyAtTheBufferStartAndFutureOnesWait) {
  SquareWave wave;
  wave.sampleRate_hz = kRate;
  QueueToneChange(wave, {-5.0, 500});
  QueueToneChange(wave, {1000.0, 0});
  std::vector<int16_t> samples(100);
  RenderSquareWave(wave, samples.data(), 100, 0);
  EXPECT_NE(samples[0], 0);
  EXPECT_EQ(wave.frequency_hz, 500u);
  EXPECT_EQ(wave.queueCount, 1);
}

TEST(SquareWave, TonesBeyondHalfTheSampleRateAreSilent) {
  SquareWave wave;
  wave.sampleRate_hz = kRate;
  QueueToneChange(wave, {0.0, 22050});
  EXPECT_EQ(Analyse(Render(wave, 1000, 1000)).first, -1);
}

TEST(SquareWave, AFullQueueKeepsTheLastToneAskedFor) {
  SquareWave wave;
  wave.sampleRate_hz = kRate;
  for (int i = 0; i < kToneQueueLength + 50; ++i) QueueToneChange(wave, {1.0 + i * 0.001, 700});
  QueueToneChange(wave, {2.0, 0});  // the silence at the end must not be lost
  const std::vector<int16_t> samples = Render(wave, kRate / 10, 512);
  EXPECT_EQ(wave.frequency_hz, 0u);
  EXPECT_EQ(samples.back(), 0);
}

}  // namespace
