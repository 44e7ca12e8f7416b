// What a stretch of speaker samples holds besides its tone: the measures the sound tests
// share. Frequencies in Hz, levels in dB relative to the tone's fundamental.
#pragma once

#include <cstdint>
#include <vector>

// The energy left after the best fit of a constant and every harmonic of frequency_hz below
// half the rate: what folded back from above half the rate, clicks, anything that is
// not the tone. For a stretch as short as two periods.
double OffHarmonicEnergy_db(const std::vector<double>& samples, double frequency_hz, int rate_hz);

// The strongest spectral component away from the tone's harmonics (its odd ones only when
// oddOnly: a square wave has no others), from a Blackman-Harris window over the largest power
// of two of samples. For a long steady tone.
double StrongestOffHarmonic_db(const std::vector<double>& samples, double frequency_hz, int rate_hz,
                               bool oddOnly);

// The moments where the wave steps in [from, to), found as the peaks of its sample-to-sample
// change above 0.4 of the largest there (above the ripple a speaker model's low-pass leaves
// after a step), to a fraction of a sample, with the change at each: a tone's start, stop and
// the turns of its wave. A low-pass delays them all alike.
struct Step {
  double at;  // in samples
  double height;
};
std::vector<Step> FindSteps(const std::vector<int16_t>& samples, int from, int to);

std::vector<double> ToDouble(const int16_t* samples, int count);
