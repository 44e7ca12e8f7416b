#include "hosts/sdl/device_timeline.h"

#include <algorithm>
#include <cmath>

namespace {

// How quickly the timeline is drawn towards the device's asking times: slowly enough that
// jitter leaves the samples' spacing alone.
constexpr double kFollow = 0.002;
// The device's pace is measured over its running since the start, once that is long enough
// for the jitter of two requests not to matter; a pace further from the host's than this is
// no clock's drift, and is not followed.
constexpr double kPaceSpan_ms = 1000, kLargestDrift = 0.02;
// Further off course than this, the device has stalled (or runs at a pace no clock drifts to,
// as the sound library's file-writing device does): the timeline starts again. Closer, a
// timeline ahead of the device only makes changes late, which keeps the tones' lengths.
constexpr double kOffCourse_ms = 40;

}  // namespace

void DeviceTimeline::BlockAsked(double now_ms) {
  const double wanted_ms = now_ms - lead_ms_;
  if (!started_ || std::abs(wanted_ms - nextBlock_ms_) > kOffCourse_ms) {
    started_ = true;
    nextBlock_ms_ = wanted_ms;
    start_ms_ = now_ms;
    startSample_ = nextSample_;
    pace_ = 1;
    return;
  }
  nextBlock_ms_ += (wanted_ms - nextBlock_ms_) * kFollow;
  const double played_ms = 1000.0 * static_cast<double>(nextSample_ - startSample_) / rate_hz_;
  if (now_ms - start_ms_ >= kPaceSpan_ms && played_ms > 0)
    pace_ = std::clamp((now_ms - start_ms_) / played_ms, 1 - kLargestDrift, 1 + kLargestDrift);
}

void DeviceTimeline::BlockMade(int count, int rate_hz) {
  rate_hz_ = rate_hz;
  nextBlock_ms_ += 1000.0 * count / rate_hz * pace_;
  nextSample_ += count;
}

double DeviceTimeline::SampleTime_ms(double host_ms) const {
  return 1000.0 * static_cast<double>(nextSample_) / rate_hz_ + (host_ms - nextBlock_ms_) / pace_;
}

double DeviceTimeline::ToneChangeTime_ms(double host_ms, uint32_t frequency_hz) {
  const double at_ms = sounding_ ? lastChangeAt_ms_ + (host_ms - lastChangeHost_ms_) / pace_
                                 : SampleTime_ms(host_ms);
  sounding_ = frequency_hz != 0;
  lastChangeHost_ms_ = host_ms;
  lastChangeAt_ms_ = at_ms;
  return at_ms;
}
