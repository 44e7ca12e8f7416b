// The speaker's sound: band-limited edges of the timer's square wave through a model of the
// small speaker. Everything is plain IEEE arithmetic (no library functions whose last bit may
// differ between systems, no fused multiply-adds: see CMakeLists.txt), so every host makes
// the same samples from the same changes.
#include "platform/pc/speaker_synthesis.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "platform/pc/timer.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kSamplesPerMs = kSpeakerRate_hz / 1000.0;
constexpr double kStaleLag = 50 * kSamplesPerMs;
constexpr int kStepPhases = 256;  // table entries a sample; between them, a straight line
// The band-limited step: a Kaiser-windowed sinc, its cut-off at 0.45 of the sample rate.
// Across its 48 samples the window puts what lies beyond the sample rate's half about 90 dB
// down.
constexpr double kStepCutoff = 0.45;  // of the sample rate
constexpr double kKaiserBeta = 9.0;
// The small speaker of a PC: third-order high-pass and low-pass, as fitted to recordings of
// real machines.
constexpr double kSpeakerHighPass_hz = 120, kSpeakerLowPass_hz = 4300;

// sin for any argument, by reduction to [-pi, pi] and a series to x^27 (error below 1e-15).
double Sine(double x) {
  const double turns = std::floor(x / (2 * kPi) + 0.5);
  const double r = x - turns * (2 * kPi);
  const double r2 = r * r;
  double sum = 0, term = r;
  for (int k = 1; k <= 27; k += 2) {
    sum += term;
    term *= -r2 / ((k + 1) * (k + 2));
  }
  return sum;
}

double Cosine(double x) { return Sine(x + kPi / 2); }

// The modified Bessel function of the first kind, order 0, by its series.
double BesselI0(double x) {
  double sum = 1, term = 1;
  for (int k = 1; k < 60; ++k) {
    term *= (x / (2 * k)) * (x / (2 * k));
    sum += term;
  }
  return sum;
}

// The step's slope at u samples from its centre.
double StepSlope(double u) {
  constexpr double half = SpeakerSynthesis::kStepHalfWidth;
  const double t = u / half;
  if (t <= -1 || t >= 1) return 0;
  const double window = BesselI0(kKaiserBeta * std::sqrt(1 - t * t)) / BesselI0(kKaiserBeta);
  const double x = 2 * kStepCutoff * u;
  const double sinc = x == 0 ? 1 : Sine(kPi * x) / (kPi * x);
  return 2 * kStepCutoff * sinc * window;
}

constexpr int kStepEntries = 2 * SpeakerSynthesis::kStepHalfWidth * kStepPhases + 1;

// The step from 0 to 1 at kStepPhases points a sample over its whole width: the slope
// integrated by Simpson's rule, scaled so that it ends at exactly 1. An array, which nothing
// frees at the program's end: a sound device's thread may still be rendering then.
const std::array<double, kStepEntries>& StepTable() {
  static const std::array<double, kStepEntries> table = [] {
    std::array<double, kStepEntries> s{};
    const double h = 1.0 / kStepPhases;
    for (int i = 1; i < kStepEntries; ++i) {
      const double u = -SpeakerSynthesis::kStepHalfWidth + (i - 1) * h;
      s[i] = s[i - 1] + h / 6 * (StepSlope(u) + 4 * StepSlope(u + h / 2) + StepSlope(u + h));
    }
    const double total = s.back();
    for (double& v : s) v /= total;
    s.back() = 1;
    return s;
  }();
  return table;
}

// The step at x samples from its centre, |x| < kStepHalfWidth.
double Step(double x) {
  const std::array<double, kStepEntries>& table = StepTable();
  const double u = (x + SpeakerSynthesis::kStepHalfWidth) * kStepPhases;
  const int i = static_cast<int>(u);
  const double frac = u - i;
  return table[i] + (table[i + 1] - table[i]) * frac;
}

// A third-order Butterworth filter by the bilinear transform, the cut-off pre-warped: a
// first-order section and a biquad of Q 1.
void Butterworth3(double cutoff_hz, bool highPass, double (&first)[5], double (&second)[5]) {
  const double w = kPi * cutoff_hz / kSpeakerRate_hz;
  const double k = Sine(w) / Cosine(w);
  const double a1 = (k - 1) / (k + 1);
  const double norm = 1 / (1 + k + k * k);
  const double q1 = 2 * (k * k - 1) * norm, q2 = (1 - k + k * k) * norm;
  if (highPass) {
    const double g = 1 / (k + 1);
    const double f[5] = {g, -g, 0, a1, 0}, b[5] = {norm, -2 * norm, norm, q1, q2};
    std::copy(f, f + 5, first);
    std::copy(b, b + 5, second);
  } else {
    const double g = k / (k + 1), kk = k * k * norm;
    const double f[5] = {g, g, 0, a1, 0}, b[5] = {kk, 2 * kk, kk, q1, q2};
    std::copy(f, f + 5, first);
    std::copy(b, b + 5, second);
  }
}

}  // namespace

uint32_t TimerDivisor(uint32_t frequency_hz) {
  if (frequency_hz == 0) return 0;
  const uint32_t divisor = static_cast<uint32_t>(kTimerInputHz) / frequency_hz;
  return divisor > 65536 ? 65536 : divisor;
}

double TimerFrequency_hz(uint32_t frequency_hz) {
  const uint32_t divisor = TimerDivisor(frequency_hz);
  return divisor == 0 ? 0 : kTimerInputHz / divisor;
}

double SpeakerSynthesis::Section::Run(double x) {
  const double y = b0 * x + s1;
  s1 = b1 * x - a1 * y + s2;
  s2 = b2 * x - a2 * y;
  return y;
}

SpeakerSynthesis::SpeakerSynthesis(bool speakerModel) : model_(speakerModel) {
  double c[4][5];
  Butterworth3(kSpeakerHighPass_hz, true, c[0], c[1]);
  Butterworth3(kSpeakerLowPass_hz, false, c[2], c[3]);
  for (int i = 0; i < 4; ++i) speaker_[i] = Section{c[i][0], c[i][1], c[i][2], c[i][3], c[i][4]};
  StepTable();  // made now rather than in the first block a sound device asks for
}

int64_t SpeakerSynthesis::FinalBefore(double at_ms) {
  return static_cast<int64_t>(std::floor(at_ms * kSamplesPerMs)) - kStepHalfWidth + 1;
}

bool SpeakerSynthesis::Quiet() const {
  if (tone_hz_ != 0 || queueCount_ != 0 || edgesCount_ != 0 || settled_ != 0) return false;
  for (const Section& s : speaker_)
    if (s.s1 != 0 || s.s2 != 0) return false;
  return true;
}

void SpeakerSynthesis::ToneChanged(double at_ms, uint32_t frequency_hz) {
  if (queueCount_ == kChangeQueueLength) {
    // At once: where the next sample can first hear it.
    const Change oldest = queue_[queueFirst_];
    queueFirst_ = (queueFirst_ + 1) % kChangeQueueLength;
    --queueCount_;
    const double at = std::max(lastChangeAt_, static_cast<double>(next_ + kStepHalfWidth - 1));
    Apply(oldest, at);
  }
  queue_[(queueFirst_ + queueCount_) % kChangeQueueLength] =
      Change{at_ms * kSamplesPerMs, frequency_hz};
  ++queueCount_;
}

double SpeakerSynthesis::NextEdgeAt() const {
  if (tone_hz_ == 0) return std::numeric_limits<double>::infinity();
  return toneStart_ + static_cast<double>(edgesMade_ + 1) * halfPeriod_;
}

// Every edge and change before `limit` (in samples) goes onto the edge ring. A change is due
// where it asked to be, moved by the lag of its tone, but never before the change before it
// nor before limit - 1, the first moment the sample being rendered has not yet heard.
void SpeakerSynthesis::TakeEventsBefore(double limit) {
  for (;;) {
    const double edgeAt = NextEdgeAt();
    double changeAt = std::numeric_limits<double>::infinity();
    if (queueCount_ > 0) {
      const Change& c = queue_[queueFirst_];
      const double asked = c.at + (tone_hz_ == 0 ? 0 : lag_);
      changeAt = std::max({asked, lastChangeAt_, limit - 1});
    }
    if (changeAt <= edgeAt && changeAt < limit) {
      const Change c = queue_[queueFirst_];
      queueFirst_ = (queueFirst_ + 1) % kChangeQueueLength;
      --queueCount_;
      Apply(c, changeAt);
    } else if (edgeAt < limit) {
      AddEdge(edgeAt, -level_);
      ++edgesMade_;
    } else {
      return;
    }
  }
}

// A new tone restarts the timer's count, which sets its output high at once; a tone at or
// above half the sample rate cannot be made and is silence.
void SpeakerSynthesis::Apply(const Change& change, double at) {
  // A change far too late (the sound device stalled) moves nothing after it: what was to
  // sound meanwhile is not played back to back afterwards.
  lag_ = at - change.at > kStaleLag ? 0 : std::max(0.0, at - change.at);
  lastChangeAt_ = at;
  const double frequency_hz = TimerFrequency_hz(change.frequency_hz);
  if (frequency_hz == 0 || 2 * frequency_hz >= kSpeakerRate_hz) {
    tone_hz_ = 0;
    AddEdge(at, 0);
    return;
  }
  tone_hz_ = change.frequency_hz;
  toneStart_ = at;
  halfPeriod_ = kSpeakerRate_hz / (2 * frequency_hz);
  edgesMade_ = 0;
  AddEdge(at, kSpeakerAmplitude);
}

void SpeakerSynthesis::AddEdge(double at, double toLevel) {
  const double delta = toLevel - level_;
  level_ = toLevel;
  if (delta == 0) return;
  if (edgesCount_ > 0) {
    // Edges at one moment are one edge; a ring filled by changes crowding one moment joins
    // the newest to the edge before it.
    Edge& last = edges_[(edgesFirst_ + edgesCount_ - 1) % kEdgeRingLength];
    if (last.at == at || edgesCount_ == kEdgeRingLength) {
      last.delta += delta;
      return;
    }
  }
  edges_[(edgesFirst_ + edgesCount_) % kEdgeRingLength] = Edge{at, delta};
  ++edgesCount_;
}

double SpeakerSynthesis::Sample(int64_t n) {
  const double now = static_cast<double>(n);
  TakeEventsBefore(now + kStepHalfWidth);
  while (edgesCount_ > 0 && edges_[edgesFirst_].at <= now - kStepHalfWidth) {
    settled_ += edges_[edgesFirst_].delta;
    edgesFirst_ = (edgesFirst_ + 1) % kEdgeRingLength;
    --edgesCount_;
  }
  double value = settled_;
  for (int i = 0; i < edgesCount_; ++i) {
    const Edge& e = edges_[(edgesFirst_ + i) % kEdgeRingLength];
    if (e.at >= now + kStepHalfWidth) break;
    value += e.delta * Step(now - e.at);
  }
  if (!model_) return value;
  for (Section& s : speaker_) value = s.Run(value);
  // Coming to rest: the filters' memory decays towards nothing; it is set to nothing before
  // it gets slow to compute with (or audible, which it never is).
  if (edgesCount_ == 0 && settled_ == 0) {
    bool resting = true;
    for (const Section& s : speaker_) resting = resting && std::abs(s.s1) + std::abs(s.s2) < 1e-9;
    if (resting)
      for (Section& s : speaker_) s.s1 = s.s2 = 0;
  }
  return value;
}

void SpeakerSynthesis::Render(int16_t* samples, int count) {
  for (int i = 0; i < count; ++i) {
    const double v = std::floor(Sample(next_++) + 0.5);
    samples[i] = static_cast<int16_t>(std::clamp(v, -32768.0, 32767.0));
  }
}
