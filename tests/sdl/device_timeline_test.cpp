// The sound device's timeline: a change stamped with the host clock lands in a block not yet
// made, at its time's distance from the others, however the device's requests come.
#include "hosts/sdl/device_timeline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace {

constexpr int kRate = 48000, kBlock = 128;
constexpr double kBlock_ms = 1000.0 * kBlock / kRate;
constexpr double kLead_ms = 1.5 * kBlock_ms + 0.5;

// A device asking every block, early or late by up to `jitter_ms` (a fixed pseudo-random
// pattern), its clock running `drift` fast against the host's. Between two requests the host
// stamps changes; each must land at least half a millisecond into the block made next (the
// band-limited step reaches that far back), and the distance of two changes must stay theirs
// on the samples' timeline.
struct Landing {
  int restarts = 0;
  double earliest_ms = 1e9, latest_ms = -1e9;  // where changes landed, from the block's start
  double worstSpacing_ms = 0;                  // error of the distance of two changes
};

Landing Simulate(double jitter_ms, double drift, int blocks) {
  DeviceTimeline timeline(kBlock_ms, kLead_ms);
  Landing run;
  uint32_t noise = 12345;
  double lastAsked_ms = 0, previousChange_ms = 0, previousSample_ms = 0;
  for (int k = 0; k < blocks; ++k) {
    noise = noise * 1103515245u + 12345u;
    const double wobble = (static_cast<double>(noise >> 8) / (1 << 24) * 2 - 1) * jitter_ms;
    const double asked_ms = 100 + k * kBlock_ms / (1 + drift) + wobble;
    // A change stamped just after the last request and one just before this one.
    for (double change_ms : {lastAsked_ms + 0.01, asked_ms - 0.01}) {
      if (k == 0) break;
      const double at_ms = timeline.SampleTime_ms(change_ms);
      const double blockStart_ms = k * kBlock_ms;  // block k is made at this request
      run.earliest_ms = std::min(run.earliest_ms, at_ms - blockStart_ms);
      run.latest_ms = std::max(run.latest_ms, at_ms - blockStart_ms);
      if (previousChange_ms > 0) {
        const double error =
            std::abs((at_ms - previousSample_ms) - (change_ms - previousChange_ms));
        run.worstSpacing_ms = std::max(run.worstSpacing_ms, error);
      }
      previousChange_ms = change_ms;
      previousSample_ms = at_ms;
    }
    timeline.BlockAsked(asked_ms);
    timeline.BlockMade(kBlock, kRate);
    lastAsked_ms = asked_ms;
  }
  return run;
}

TEST(DeviceTimeline, ChangesLandInTheNextBlockAtTheirDistanceDespiteJitterAndDrift) {
  // The device asking up to a sixth of a block early or late, its clock 0.05 % fast.
  for (const auto& [jitter_ms, drift] :
       {std::pair{0.0, 0.0}, {kBlock_ms / 6, 0.0}, {kBlock_ms / 6, 0.0005}}) {
    SCOPED_TRACE(testing::Message() << "jitter " << jitter_ms << " ms, drift " << drift);
    const Landing run = Simulate(jitter_ms, drift, 20000);  // 53 s
    EXPECT_GE(run.earliest_ms, 0.5);
    EXPECT_LT(run.latest_ms, kLead_ms + 2 * jitter_ms + 0.1);  // and no later than need be
    EXPECT_LT(run.worstSpacing_ms, 0.05);
  }
}

// A device slower or faster than its blocks (as the sound library's file-writing device is,
// sleeping a fixed delay a block) keeps the timeline steering and starting again; the tones'
// lengths must not follow. Tones of 30 ms with 30 ms between them, stamped between requests.
TEST(DeviceTimeline, ATonesLengthOnTheSamplesIsItsLengthByTheHostClock) {
  for (const double asked_every_ms : {3.0, 2.0, kBlock_ms}) {
    SCOPED_TRACE(testing::Message() << "a block asked every " << asked_every_ms << " ms");
    DeviceTimeline timeline(kBlock_ms, kLead_ms);
    double toneOn_ms = 0, toneOnAt_ms = 0, worst_ms = 0;
    int tones = 0;
    for (int k = 0; k < 3000; ++k) {
      const double asked_ms = 100 + k * asked_every_ms;
      const double stamp_ms = asked_ms + 0.3 * asked_every_ms;
      const int phase = static_cast<int>(std::fmod(stamp_ms, 60.0) / asked_every_ms);
      if (k > 0 && phase == 0) {
        toneOn_ms = stamp_ms;
        toneOnAt_ms = timeline.ToneChangeTime_ms(stamp_ms, 880);
      } else if (toneOn_ms > 0 && stamp_ms - toneOn_ms >= 30) {
        const double length_ms = timeline.ToneChangeTime_ms(stamp_ms, 0) - toneOnAt_ms;
        worst_ms = std::max(worst_ms, std::abs(length_ms - (stamp_ms - toneOn_ms)));
        toneOn_ms = 0;
        ++tones;
      }
      timeline.BlockAsked(asked_ms);
      timeline.BlockMade(kBlock, kRate);
    }
    EXPECT_GT(tones, 50);
    EXPECT_LT(worst_ms, 1e-9);
  }
}

}  // namespace
