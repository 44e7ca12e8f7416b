// The PC speaker: a square wave of a frequency, on or off.
#pragma once

#include <cstdint>

void ToneOn(uint32_t frequency_hz);
void ToneOff();

// The tone now sounding, 0 when silent.
uint32_t CurrentTone();

// Stops the tone without a poll point (the program has ended; no tick may run now).
void SilenceSpeaker();

// Silence, without telling the host (power-on).
void ResetSpeaker();
