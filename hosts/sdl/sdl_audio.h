// The PC speaker on the host's sound device: the speaker's samples (speaker_synthesis.h) made
// in the device's callback from the tone changes stamped with the host clock. A change goes
// out one and a half blocks and half a millisecond after its time (4.5 ms with the 2.7 ms
// block asked for), which covers the device asking for a block up to a block after it and a
// little early; the samples between two changes are the time between them.
// The stream is named for the desktop's mixer: "Quadrivo", its icon, the role of a game.
#pragma once

#include <chrono>
#include <cstdint>

// The device. Opening fails quietly when there is no sound device: the speaker is then
// silent. `origin` is the host clock's zero.
bool OpenSdlSpeaker(std::chrono::steady_clock::time_point origin);
void SdlSpeakerToneChanged(double time_ms, uint32_t frequency_hz);
// Lets the last change sound out (a few tens of milliseconds at most) unless told not to
// (the program was ended from outside, which wants no delay), then closes.
void CloseSdlSpeaker(bool lastToneHeard = true);
