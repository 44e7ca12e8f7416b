// Whole runs of the program on the headless host: a script of input, probes that look at the
// machine at chosen moments (the script's `shot NAME` lines), and what the run left behind.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "hosts/headless/headless_host.h"
#include "platform/pc/machine.h"

// The headless host, also noting every change of the video mode and, at each change of the
// screen, whether the pointer was shown, so that a test can see the order of drawing.
class WatchingHost : public HeadlessHost {
 public:
  void VideoModeChanged(uint8_t mode) override;
  void ScreenChanged() override;

  std::vector<uint8_t> modes;
  int changesWhileHidden = 0;  // screen changes in graphics mode before the pointer first shows
  bool pointerShown = false;
  std::vector<uint8_t> screenAtFirstShow;  // the colour indices when the pointer first showed
};

class ProgramRun : public ::testing::Test {
 protected:
  // Runs the program body with the script; returns the exit code (255 when the program was
  // still running a minute after the script's end, and the break key ended it).
  int Run(const std::string& script, MachineOptions options = MachineOptions{});

  WatchingHost host;
  std::map<std::string, std::function<void()>> probes;  // run by `shot NAME`
};

std::vector<uint8_t> ScreenNow();
// The square whose cursor frame is drawn (colour 12 at its frame corner); {0, 0} when none
// or several are.
std::pair<int, int> FramedSquare();
// Tones played since the given count of the host's tone log.
std::vector<ToneRecord> TonesSince(const HeadlessHost& host, std::size_t count);
