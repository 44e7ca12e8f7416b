// The two clocks of the present traces: the system clock, which the measuring scripts compare
// with their own, and the processor time of the calling thread.
#pragma once

#include <time.h>

#include <chrono>

inline double SystemClock_ms() {
  return std::chrono::duration<double, std::milli>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

inline double ThreadCpu_us() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}
