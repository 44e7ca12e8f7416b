// The speaker's whole output in virtual time: each tone, as it ends, is synthesised and its
// samples written to a WAV file up to the moment no later tone can change them. Sample n of
// the file sounds at n / 48 ms of the run, so the same run gives the same file to the byte.
#pragma once

#include <string>

#include "hosts/headless/headless_host.h"
#include "hosts/headless/wav_writer.h"
#include "platform/pc/speaker_synthesis.h"

class SpeakerRecording {
 public:
  // Time the speaker is given after the run's end for its last tone to die away.
  static constexpr double kTail_ms = 50;

  bool Open(const std::string& path, std::string& error) { return file_.Open(path, error); }
  // A tone that has ended (in start order; one starts no earlier than the last ended).
  void Add(const ToneRecord& tone);
  // Writes the samples up to kTail_ms after end_ms and closes the file; false when anything
  // could not be written.
  bool Finish(double end_ms);

 private:
  void RenderUpTo(int64_t end);

  SpeakerSynthesis speaker_;
  WavWriter file_;
};
