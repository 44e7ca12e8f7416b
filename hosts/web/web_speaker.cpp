// Bursts of the speaker's sound for the page.
#include "hosts/web/web_speaker.h"

#include <algorithm>

void WebSpeaker::Prepare() {
  // An existing synthesis is kept, so a call during a burst does not lose it.
  if (!synthesis_) synthesis_.emplace();
}

bool WebSpeaker::ToneChanged(double now_ms, uint32_t frequency_hz) {
  if (sounding_) {
    synthesis_->ToneChanged(std::max(kLeadIn_ms, now_ms - origin_ms_), frequency_hz);
    return false;
  }
  if (frequency_hz == 0) return false;
  // Replaces any earlier synthesis, so that the sample count starts afresh with the new origin.
  synthesis_.emplace();
  origin_ms_ = now_ms - kLeadIn_ms;
  sounding_ = true;
  synthesis_->ToneChanged(kLeadIn_ms, frequency_hz);
  return true;
}

int WebSpeaker::Take(double now_ms, int16_t* out, int max) {
  if (!sounding_) return 0;
  const int64_t final = SpeakerSynthesis::FinalBefore(now_ms - origin_ms_);
  // With 500 final samples, 300 rendered and max 128, this gives 128; the other 72 wait for the
  // next call.
  const int count =
      static_cast<int>(std::clamp<int64_t>(final - synthesis_->SamplesRendered(), 0, max));
  synthesis_->Render(out, count);
  if (synthesis_->Quiet()) sounding_ = false;
  return count;
}
