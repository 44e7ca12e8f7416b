// The speaker as the machine sees it: the tone sounding, and silence at the end and at power-on.
#pragma once

#include <cstdint>

#include "platform/speaker.h"

// The tone now sounding, 0 when silent.
uint32_t CurrentTone();

// Stops the tone without a poll point (the program has ended; no tick may run now).
void SilenceSpeaker();

// Silence, without telling the host (power-on).
void ResetSpeaker();
