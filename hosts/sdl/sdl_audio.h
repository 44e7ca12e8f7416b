// The PC speaker on the host's sound device: a square wave made in the audio callback.
// Each tone change is stamped with the host clock and applied at the sample that sounds a
// fixed latency after that time, so tones keep their lengths whenever the callback runs.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>

// One change of the tone (0 Hz: silence) at a time of the host clock.
struct ToneChange {
  double time_ms = 0;
  uint32_t frequency_hz = 0;
};

constexpr int16_t kSpeakerAmplitude = 3000;  // of 32767: loud enough, never harsh
constexpr int kToneQueueLength = 256;

// The wave's generator: the changes still to apply, in time order, and the running wave.
struct SquareWave {
  int sampleRate_hz = 44100;
  std::array<ToneChange, kToneQueueLength> queue{};
  int queueFirst = 0, queueCount = 0;
  uint32_t frequency_hz = 0;  // the tone now sounding
  double phase = 0;           // position in the period, 0 <= phase < 1
};

// Adds a change behind the others. A full queue applies its oldest change at once, so the
// tone that ends up sounding is always the last one asked for.
void QueueToneChange(SquareWave& wave, const ToneChange& change);

// Fills `count` samples, the first sounding at start_ms on the clock of the changes: every
// change takes effect at the first sample at or after its time (changes already past, at the
// first sample). Tones at or above half the sample rate cannot be made and give silence.
void RenderSquareWave(SquareWave& wave, int16_t* samples, int count, double start_ms);

// The device. Opening fails quietly when there is no sound device: the speaker is then
// silent. `origin` is the host clock's zero.
bool OpenSdlSpeaker(std::chrono::steady_clock::time_point origin);
void SdlSpeakerToneChanged(double time_ms, uint32_t frequency_hz);
// Lets the last change sound out (a few tens of milliseconds at most) unless told not to
// (the program was ended from outside, which wants no delay), then closes.
void CloseSdlSpeaker(bool lastToneHeard = true);
