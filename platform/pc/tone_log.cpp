#include "platform/pc/tone_log.h"

#include <cstdio>

std::string MillisecondsText(double ms) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.3f", ms);
  std::string s = buffer;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s;
}

std::string ToneLogLine(double start_ms, uint32_t frequency_hz, double duration_ms) {
  return MillisecondsText(start_ms) + ' ' + std::to_string(frequency_hz) + ' ' +
         MillisecondsText(duration_ms) + '\n';
}

std::string ToneLog::Changed(double now_ms, uint32_t frequency_hz) {
  if (frequency_hz == frequency_hz_) return {};
  std::string line;
  if (frequency_hz_ != 0) line = ToneLogLine(start_ms_, frequency_hz_, now_ms - start_ms_);
  frequency_hz_ = frequency_hz;
  start_ms_ = now_ms;
  return line;
}
