// Where the sound device's blocks stand on the host clock. The device asks for blocks with
// jitter; the blocks follow each other without a gap on one timeline, steered slowly towards
// the times the device asks, and once it has run a second the timeline goes at the device's
// own pace against the host clock, so the samples between two tone changes last, as the
// device plays them, exactly the time between them. A change stamped with the host clock goes
// where that timeline puts it.
#pragma once

#include <cstdint>

class DeviceTimeline {
 public:
  // A block of block_ms is asked for lead_ms before the host time of its first sample.
  DeviceTimeline(double block_ms, double lead_ms) : block_ms_(block_ms), lead_ms_(lead_ms) {}

  // The device asks for the next block at now_ms. Far off course (40 ms: the device stalled),
  // or at the first block, the timeline starts again from now.
  void BlockAsked(double now_ms);
  void BlockMade(int count, int rate_hz);

  // A host time on the timeline of the samples, in milliseconds since the first sample made.
  double SampleTime_ms(double host_ms) const;

 private:
  double block_ms_, lead_ms_;
  bool started_ = false;
  double nextBlock_ms_ = 0;  // the host time the next block's first sample stands for
  int64_t nextSample_ = 0;   // and its number
  int rate_hz_ = 48000;
  // The device's pace: host milliseconds a millisecond of its samples, measured since the
  // timeline last started.
  double pace_ = 1;
  double start_ms_ = 0;
  int64_t startSample_ = 0;
};
