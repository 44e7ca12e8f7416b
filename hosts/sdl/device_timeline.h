// Where the sound device's blocks stand on the host clock. The device asks for blocks with
// jitter; the blocks follow each other without a gap on one timeline, steered slowly towards
// the times the device asks, and once it has run a second the timeline goes at the device's
// own pace against the host clock, so the samples between two tone changes last, as the
// device plays them, exactly the time between them. A tone stamped with the host clock starts
// where that timeline puts it and lasts its own length.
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

  // Where a tone change stamped host_ms goes (0 Hz: silence). A tone starting from silence
  // goes where the timeline puts it; a change while a tone sounds follows the change before it
  // by the host time between them at the device's pace, so no steering or restart of the
  // timeline between the two alters how long a tone lasts.
  double ToneChangeTime_ms(double host_ms, uint32_t frequency_hz);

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
  // The last tone change: whether a tone sounds since, its host time and where it went.
  bool sounding_ = false;
  double lastChangeHost_ms_ = 0, lastChangeAt_ms_ = 0;
};
