// The speaker's samples on the SDL audio device, and the stream's name for the mixer.
#include "hosts/sdl/sdl_audio.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <type_traits>

#include "hosts/sdl/device_timeline.h"
#include "hosts/sdl/quiet_stderr.h"
#include "hosts/sdl/tone_change_queue.h"
#include "platform/pc/speaker_synthesis.h"

namespace {

// 2.7 ms a block (the sound library asks for a power of two: 96 and 144 samples corrupted its
// memory at the end). The sound server is asked to keep 12 ms ahead of what it plays: its
// client library's default for this library is one block, which a busy machine underruns
// within a minute, and 8 ms still left cut clicks in ten minutes of a busy machine.
constexpr int kRequestedSamples = 128;
constexpr int kServerBuffer_ms = 12;

// Nothing here is freed at the program's end (all of it is trivially destroyed): an end from
// outside leaves the device's thread running the callback until the process is gone.
struct SpeakerDevice {
  SDL_AudioDeviceID id = 0;
  std::chrono::steady_clock::time_point origin;
  std::optional<SpeakerSynthesis> synthesis;
  std::optional<DeviceTimeline> timeline;
  std::optional<ToneChangeQueue> changes;
  int rate_hz = kSpeakerRate_hz;
  double block_ms = 0, lead_ms = 0;
  double lastChange_ms = 0;
} speaker;

double SpeakerNowMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                   speaker.origin)
      .count();
}

void FillAudio(void*, Uint8* stream, int length) {
  const int count = length / static_cast<int>(sizeof(int16_t));
  const double now_ms = SpeakerNowMs();
  speaker.timeline->BlockAsked(now_ms);
  speaker.changes->TakeAll(now_ms, [](const StampedTone& change) {
    speaker.synthesis->ToneChanged(
        speaker.timeline->ToneChangeTime_ms(change.time_ms, change.frequency_hz),
        change.frequency_hz);
  });
  speaker.synthesis->Render(reinterpret_cast<int16_t*>(stream), count);
  speaker.timeline->BlockMade(count, speaker.rate_hz);
}

// The names the desktop's mixer shows, unless the user set them. The sound library passes the
// application's and the stream's name (and the role, where its sound server back-end knows
// it); the icon and the role also go to the sound server through its client library's
// environment, which every back-end on it reads.
void NameTheStream() {
  SDL_SetHintWithPriority(SDL_HINT_APP_NAME, "Quadrivo", SDL_HINT_DEFAULT);
  SDL_SetHintWithPriority(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, "Quadrivo", SDL_HINT_DEFAULT);
  SDL_SetHintWithPriority(SDL_HINT_AUDIO_DEVICE_STREAM_ROLE, "game", SDL_HINT_DEFAULT);
  setenv("PULSE_PROP_application.icon_name", "quadrivo", 0);
  setenv("PULSE_PROP_media.role", "game", 0);
}

// The sound server's client library reads the buffer it asks for from its environment; a
// user's own setting stays.
void AskForAShortBuffer() {
  setenv("PULSE_LATENCY_MSEC", std::to_string(kServerBuffer_ms).c_str(), 0);
}

}  // namespace

bool OpenSdlSpeaker(std::chrono::steady_clock::time_point origin) {
  speaker.id = 0;
  speaker.origin = origin;
  NameTheStream();
  AskForAShortBuffer();
  // Without a sound card the sound library complains on standard error; a silent speaker is
  // no error, so the complaints are kept off the player's terminal.
  QuietStandardError quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec wanted{}, got{};
  wanted.freq = kSpeakerRate_hz;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = kRequestedSamples;
  wanted.callback = FillAudio;
  // The sound library converts the rate if the device wants another (the synthesis makes
  // 48 kHz); the block size may differ from the request.
  speaker.id = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
  if (speaker.id == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  speaker.rate_hz = got.freq;
  speaker.block_ms = 1000.0 * got.samples / got.freq;
  // A change may come just after the device asked for a block: it goes into the next, asked
  // for a block later; half a block more covers the device asking early, and the step's half
  // width lets the change's edge start within the block.
  speaker.lead_ms = 1.5 * speaker.block_ms + 1000.0 * SpeakerSynthesis::kStepHalfWidth / got.freq;
  speaker.synthesis.emplace();
  speaker.timeline.emplace(speaker.block_ms, speaker.lead_ms);
  speaker.changes.emplace();
  speaker.lastChange_ms = 0;
  SDL_PauseAudioDevice(speaker.id, 0);
  return true;
}

void SdlSpeakerToneChanged(double time_ms, uint32_t frequency_hz) {
  if (speaker.id == 0) return;
  speaker.changes->Push(StampedTone{time_ms, frequency_hz});
  speaker.lastChange_ms = time_ms;
}

void CloseSdlSpeaker(bool lastToneHeard) {
  if (speaker.id == 0) return;
  // The last change goes out, passes the sound server's buffer, and the speaker rings out.
  const double end_ms = speaker.lastChange_ms + speaker.lead_ms + kServerBuffer_ms + 30;
  const double wait_ms = lastToneHeard ? std::min(end_ms - SpeakerNowMs(), 250.0) : 0;
  if (wait_ms > 0) std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(wait_ms));
  SDL_CloseAudioDevice(speaker.id);
  speaker.id = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

static_assert(std::is_trivially_destructible_v<SpeakerSynthesis> &&
              std::is_trivially_destructible_v<DeviceTimeline> &&
              std::is_trivially_destructible_v<ToneChangeQueue>);
