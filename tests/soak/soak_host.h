// The headless host as the soak uses it: it also tells whether the program is idle, that is
// waiting for input with nothing left to do (as opposed to in the middle of a timed wait).
#pragma once

#include "hosts/headless/headless_host.h"

class SoakHost : public HeadlessHost {
 public:
  void WaitForInput(double deadline_ms) override {
    idle = true;
    HeadlessHost::WaitForInput(deadline_ms);
    idle = false;
  }
  void WaitUntil(double time_ms) override {
    idle = false;
    HeadlessHost::WaitUntil(time_ms);
  }

  bool idle = false;  // the event being applied now found the program polling for input
};
