/*
 * Feeds each tone to the synthesiser as an on and an off change, then moves the settled samples
 * through one fixed block into the file, with the synthesiser's own sample count marking the
 * progress.
 */
#include "hosts/headless/speaker_recording.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

void SpeakerRecording::Add(const ToneRecord& tone) {
  speaker_.ToneChanged(tone.start_ms, tone.frequency_hz);
  speaker_.ToneChanged(tone.start_ms + tone.duration_ms, 0);
  RenderUpTo(SpeakerSynthesis::FinalBefore(tone.start_ms + tone.duration_ms));
}

bool SpeakerRecording::Finish(double end_ms) {
  const double last_ms = end_ms + kTail_ms;
  // An end_ms of 1000 gives 1050 ms, hence sample 50400 at 48000 Hz.
  RenderUpTo(static_cast<int64_t>(std::ceil(last_ms * kSpeakerRate_hz / 1000)));
  return file_.Close();
}

void SpeakerRecording::RenderUpTo(int64_t end) {
  int16_t block[4096];
  while (speaker_.SamplesRendered() < end) {
    const int count = static_cast<int>(std::min<int64_t>(4096, end - speaker_.SamplesRendered()));
    speaker_.Render(block, count);
    file_.Write(block, count);
  }
}
