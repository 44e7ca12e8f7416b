// The speaker's sound: the timeline of tone changes turned into 16-bit mono samples at
// 48 kHz, the same on every host. The tone is the timer's square wave (the divisor a program
// writes for the frequency, so the pitch is the timer's), each of its edges a band-limited
// step from a table, so nothing folds back from above half the sample rate; the small
// speaker of a PC is modelled by a band-pass. No I/O: a host pulls samples in blocks of any
// size, and one running ahead in real time renders a block from the changes it has so far.
#pragma once

#include <array>
#include <cstdint>

constexpr int kSpeakerRate_hz = 48000;

// The square wave's two levels before the speaker model, of 32767.
constexpr double kSpeakerAmplitude = 3000;

// The timer's divisor for a frequency as the port program computes it (input clock / Hz,
// capped at the 16-bit counter's 65536), and the frequency it really gives. 0 Hz: 0.
uint32_t TimerDivisor(uint32_t frequency_hz);
double TimerFrequency_hz(uint32_t frequency_hz);

class SpeakerSynthesis {
 public:
  // Half the band-limited step's length in samples: an edge at time t moves the samples
  // from t - kStepHalfWidth to t + kStepHalfWidth, centred on t.
  static constexpr int kStepHalfWidth = 24;
  static constexpr int kChangeQueueLength = 256;

  explicit SpeakerSynthesis(bool speakerModel = true);

  // A change of the tone (0 Hz: silence) at at_ms on the output's timeline, where sample n
  // sounds at n / 48 ms. Changes come in time order. One too late for the samples already
  // rendered sounds at the first moment it still can, and the changes after it up to the
  // next silence move with it, so a tone keeps its length; one more than 50 ms late moves
  // nothing after it, so tones long past are not played back to back. A full queue applies its
  // oldest change at once, so the tone that ends up sounding is the last one asked for.
  void ToneChanged(double at_ms, uint32_t frequency_hz);

  // The next `count` samples, from the changes given so far.
  void Render(int16_t* samples, int count);

  int64_t SamplesRendered() const { return next_; }
  // The latest sample that no change from at_ms on can alter any more: a host that knows
  // every change before at_ms may render up to here and the samples are final.
  static int64_t FinalBefore(double at_ms);
  // Nothing is sounding, nothing is queued and the speaker has come to rest.
  bool Quiet() const;

 private:
  struct Change {
    double at = 0;  // in samples
    uint32_t frequency_hz = 0;
  };
  struct Edge {
    double at = 0;  // in samples
    double delta = 0;
  };
  // One section of the speaker model, transposed direct form II.
  struct Section {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double s1 = 0, s2 = 0;
    double Run(double x);
  };

  void TakeEventsBefore(double limit);
  void Apply(const Change& change, double at);
  void AddEdge(double at, double toLevel);
  double Sample(int64_t n);
  double NextEdgeAt() const;

  bool model_;
  // The high-pass's and the low-pass's first-order section and biquad.
  std::array<Section, 4> speaker_{};
  std::array<Change, kChangeQueueLength> queue_{};
  int queueFirst_ = 0, queueCount_ = 0;
  // The wave: its tone, level (-1, 0 or +1 times the amplitude), its start and half period
  // in samples and the edges made since the start.
  uint32_t tone_hz_ = 0;
  double level_ = 0;
  double toneStart_ = 0, halfPeriod_ = 0;
  int64_t edgesMade_ = 0;
  // How far the changes since the last silence were moved back by one that came too late,
  // and where the last change went, in samples.
  double lag_ = 0;
  double lastChangeAt_ = 0;
  // Edges whose steps are still under way, in time order, and the sum of those completed.
  static constexpr int kEdgeRingLength = 4 * kStepHalfWidth + 8;
  std::array<Edge, kEdgeRingLength> edges_{};
  int edgesFirst_ = 0, edgesCount_ = 0;
  double settled_ = 0;
  int64_t next_ = 0;  // the next sample to render
};
