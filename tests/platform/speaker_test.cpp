/*
 * Checks that the host hears of a tone only when the frequency changes, with 0 for silence: six
 * calls make three reports.
 */
#include "platform/pc/speaker.h"

#include <gtest/gtest.h>

#include "tests/platform/fake_host.h"

namespace {

TEST(Speaker, TellsTheHostOnlyOfChanges) {
  FakeHost host;
  ResetMachine(host, MachineOptions{});

  ToneOn(440);
  ToneOn(440);
  ToneOn(880);
  ToneOff();
  ToneOff();
  ToneOn(0);
  EXPECT_EQ(host.tones, (std::vector<uint32_t>{440, 880, 0}));
  EXPECT_EQ(CurrentTone(), 0u);
}

}  // namespace
