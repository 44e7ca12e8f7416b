// The speaker's samples as a WAV file: 16-bit mono PCM at 48 kHz behind the standard RIFF
// header, written as they come; the header's sizes are filled in at the end.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

class WavWriter {
 public:
  WavWriter() = default;
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;
  ~WavWriter();

  // Creates the file (a regular one, as the tool's other outputs); false with "PATH: why".
  bool Open(const std::string& path, std::string& error);
  void Write(const int16_t* samples, int count);
  // Fills in the sizes and closes; false when anything could not be written, or the sound
  // outgrew what a WAV file's 32-bit sizes can hold (about 12 hours).
  bool Close();

 private:
  std::FILE* file_ = nullptr;
  uint64_t dataBytes_ = 0;
  bool failed_ = false;
};
