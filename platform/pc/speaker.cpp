// The PC speaker: the host hears of a tone only when it changes.
#include "platform/pc/speaker.h"

#include "platform/pc/bus.h"
#include "platform/pc/timer.h"

namespace {

uint32_t tone_hz = 0;

void SetTone(uint32_t frequency_hz) {
  if (frequency_hz == tone_hz) return;
  tone_hz = frequency_hz;
  CurrentHost().ToneChanged(frequency_hz);
  NoteActivity();
}

}  // namespace

// A frequency of 0 has no timer divisor; it is taken as silence.
void ToneOn(uint32_t frequency_hz) {
  PollPoint();
  SetTone(frequency_hz);
}

void ToneOff() {
  PollPoint();
  SetTone(0);
}

uint32_t CurrentTone() { return tone_hz; }

void SilenceSpeaker() { SetTone(0); }

void ResetSpeaker() { tone_hz = 0; }
