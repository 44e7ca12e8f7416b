/*
 * Turns frequency changes into text lines, each written only when a differing frequency ends the
 * tone whose start was remembered.
 */
#include "platform/pc/tone_log.h"

#include <cmath>

// Written digit by digit: printf's formatter would be the largest part of the browser's
// program.
std::string MillisecondsText(double ms) {
  // Rounding before the split lets a carry reach the whole part: 1.9996 becomes 2000 and prints as
  // 2.
  const long long thousandths = std::llround(ms * 1000);
  std::string text = std::to_string(thousandths / 1000);
  std::string decimals(3, '0');
  // Filled from the last place so inner zeros survive: 12050 gives 050, trimmed to 12.05.
  for (long long rest = thousandths % 1000, i = 2; i >= 0; --i, rest /= 10)
    decimals[static_cast<std::size_t>(i)] = static_cast<char>('0' + rest % 10);
  while (!decimals.empty() && decimals.back() == '0') decimals.pop_back();
  if (!decimals.empty()) text += '.' + decimals;
  return text;
}

std::string ToneLogLine(double start_ms, uint32_t frequency_hz, double duration_ms) {
  return MillisecondsText(start_ms) + ' ' + std::to_string(frequency_hz) + ' ' +
         MillisecondsText(duration_ms) + '\n';
}

std::string ToneLog::Changed(double now_ms, uint32_t frequency_hz) {
  // A repeated frequency keeps the first start, so the tone stays one line.
  if (frequency_hz == frequency_hz_) return {};
  std::string line;
  if (frequency_hz_ != 0) line = ToneLogLine(start_ms_, frequency_hz_, now_ms - start_ms_);
  frequency_hz_ = frequency_hz;
  start_ms_ = now_ms;
  return line;
}
