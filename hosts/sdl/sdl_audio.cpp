// The square-wave speaker: the wave generator and the SDL audio device that plays it.
#include "hosts/sdl/sdl_audio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <thread>

#include "hosts/sdl/quiet_stderr.h"

namespace {

constexpr int kRequestedRate_hz = 44100;
constexpr int kRequestedSamples = 512;  // about 12 ms a buffer
// How quickly the timeline is drawn towards the callback's arrival times: slowly enough that
// jitter and the device's first burst of requests leave the samples' spacing alone, quickly
// enough to follow the sound card's clock drifting from the host's.
constexpr double kTimelineFollow = 0.002;

struct SpeakerDevice {
  SDL_AudioDeviceID id = 0;
  std::chrono::steady_clock::time_point origin;
  SquareWave wave;
  double buffer_ms = 0;
  double latency_ms = 0;
  // The host time the next buffer starts at on the wave's timeline (before the latency).
  double timeline_ms = 0;
  bool timelineStarted = false;
  double lastChange_ms = 0;
} speaker;

double SpeakerNowMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                   speaker.origin)
      .count();
}

// Buffers follow each other without gaps on the timeline, so the samples between two tone
// changes are exactly the time between them; the callback's arrival times only steer it
// slowly. Far off course (the device stalled), it starts again from now.
double NextBufferStart(double now_ms) {
  if (!speaker.timelineStarted ||
      std::abs(now_ms - speaker.timeline_ms) > speaker.latency_ms + 2 * speaker.buffer_ms) {
    speaker.timelineStarted = true;
    speaker.timeline_ms = now_ms;
  } else {
    speaker.timeline_ms += (now_ms - speaker.timeline_ms) * kTimelineFollow;
  }
  const double start_ms = speaker.timeline_ms;
  speaker.timeline_ms += speaker.buffer_ms;
  return start_ms;
}

void FillAudio(void*, Uint8* stream, int length) {
  const int count = length / static_cast<int>(sizeof(int16_t));
  const double start_ms = NextBufferStart(SpeakerNowMs()) - speaker.latency_ms;
  RenderSquareWave(speaker.wave, reinterpret_cast<int16_t*>(stream), count, start_ms);
}

}  // namespace

void QueueToneChange(SquareWave& wave, const ToneChange& change) {
  if (wave.queueCount == kToneQueueLength) {
    wave.frequency_hz = wave.queue[wave.queueFirst].frequency_hz;
    wave.queueFirst = (wave.queueFirst + 1) % kToneQueueLength;
    --wave.queueCount;
  }
  wave.queue[(wave.queueFirst + wave.queueCount) % kToneQueueLength] = change;
  ++wave.queueCount;
}

void RenderSquareWave(SquareWave& wave, int16_t* samples, int count, double start_ms) {
  const double sample_ms = 1000.0 / wave.sampleRate_hz;
  for (int i = 0; i < count; ++i) {
    const double t_ms = start_ms + i * sample_ms;
    while (wave.queueCount > 0 && wave.queue[wave.queueFirst].time_ms <= t_ms) {
      const uint32_t next_hz = wave.queue[wave.queueFirst].frequency_hz;
      if (wave.frequency_hz == 0) wave.phase = 0;  // a tone out of silence starts its period
      wave.frequency_hz = next_hz;
      wave.queueFirst = (wave.queueFirst + 1) % kToneQueueLength;
      --wave.queueCount;
    }
    if (wave.frequency_hz == 0 || 2.0 * wave.frequency_hz >= wave.sampleRate_hz) {
      samples[i] = 0;
      continue;
    }
    samples[i] = wave.phase < 0.5 ? kSpeakerAmplitude : -kSpeakerAmplitude;
    wave.phase += static_cast<double>(wave.frequency_hz) / wave.sampleRate_hz;
    if (wave.phase >= 1) wave.phase -= std::floor(wave.phase);
  }
}

bool OpenSdlSpeaker(std::chrono::steady_clock::time_point origin) {
  speaker = SpeakerDevice{};
  speaker.origin = origin;
  // Without a sound card the sound library complains on standard error; a silent speaker is
  // no error, so the complaints are kept off the player's terminal.
  QuietStandardError quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec wanted{}, got{};
  wanted.freq = kRequestedRate_hz;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = kRequestedSamples;
  wanted.callback = FillAudio;
  // Rate and buffer size may differ from the request; the format stays what the wave makes.
  speaker.id = SDL_OpenAudioDevice(
      nullptr, 0, &wanted, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
  if (speaker.id == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  speaker.wave.sampleRate_hz = got.freq;
  speaker.buffer_ms = 1000.0 * got.samples / got.freq;
  // Room for the buffers a device asks for in a burst at its start, and for jitter: a change
  // then always reaches the queue before the callback renders its time.
  speaker.latency_ms = 3 * speaker.buffer_ms + 5;
  SDL_PauseAudioDevice(speaker.id, 0);
  return true;
}

void SdlSpeakerToneChanged(double time_ms, uint32_t frequency_hz) {
  if (speaker.id == 0) return;
  SDL_LockAudioDevice(speaker.id);
  QueueToneChange(speaker.wave, ToneChange{time_ms, frequency_hz});
  SDL_UnlockAudioDevice(speaker.id);
  speaker.lastChange_ms = time_ms;
}

void CloseSdlSpeaker(bool lastToneHeard) {
  if (speaker.id == 0) return;
  const double end_ms = speaker.lastChange_ms + speaker.latency_ms + 2 * speaker.buffer_ms;
  const double wait_ms = lastToneHeard ? std::min(end_ms - SpeakerNowMs(), 250.0) : 0;
  if (wait_ms > 0) std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(wait_ms));
  SDL_CloseAudioDevice(speaker.id);
  speaker.id = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
