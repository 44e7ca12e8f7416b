// The PC speaker: a square wave of a frequency, on or off.
#pragma once

#include <cstdint>

void ToneOn(uint32_t frequency_hz);
void ToneOff();
