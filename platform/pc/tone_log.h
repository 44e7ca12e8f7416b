// The tone log the hosts write on request, one line a tone as it ends: its start and its
// duration in milliseconds of the program's clock (whole when whole, else with up to three
// decimals) and its frequency in hertz. A recorded session and its replay write the same log.
#pragma once

#include <cstdint>
#include <string>

// Milliseconds as the log writes them: whole when whole, else with up to three decimals.
std::string MillisecondsText(double ms);
std::string ToneLogLine(double start_ms, uint32_t frequency_hz, double duration_ms);

// Follows the speaker: each tone's line once it ends, from `write`.
class ToneLog {
 public:
  // The tone sounding from now_ms on (0: silence); the line of the one it ends, else empty.
  std::string Changed(double now_ms, uint32_t frequency_hz);

 private:
  uint32_t frequency_hz_ = 0;
  double start_ms_ = 0;
};
