// The speaker on the page: the shared synthesis, rendered on the program's side in blocks for
// the page's audio worklet to play. Sound comes in bursts, each from a tone after silence to
// the speaker at rest again; each burst is synthesised afresh with its first change on a whole
// sample, as the headless tool's tones (on whole milliseconds) fall, so that a burst's samples
// are the tool's from the same start. Between bursts nothing is rendered or sent.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/pc/speaker_synthesis.h"

class WebSpeaker {
 public:
  // A change of the tone (0: silence) at now_ms of the program's clock. True when it starts a
  // burst (the page then resumes its sound and asks for samples until the burst ends).
  bool ToneChanged(double now_ms, uint32_t frequency_hz);
  // Renders into out, at most max samples, those that no change from now_ms on can alter; how
  // many it wrote.
  int Take(double now_ms, int16_t* out, int max);
  // A burst is under way (more samples will come, or the last ones have not been taken).
  bool Sounding() const { return sounding_; }
  // Makes the synthesis's tables (a few milliseconds) now, before the first tone needs them:
  // the page asks once the first frame is shown, so that they do not delay it.
  void Prepare();

  // Where a burst's first change goes on its timeline: a whole sample, after the room its
  // band-limited step needs before it.
  static constexpr double kLeadIn_ms =
      static_cast<double>(SpeakerSynthesis::kStepHalfWidth) * 1000 / kSpeakerRate_hz;

 private:
  std::optional<SpeakerSynthesis> synthesis_;  // made by Prepare or the first burst
  bool sounding_ = false;
  double origin_ms_ = 0;  // the program's time of the burst's sample 0
};
