#include "platform/pc/session_recording.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/platform/fake_host.h"

namespace {

// Hands the recording's inputs over as the program's idles find them; nothing else comes.
struct RecordingSource : InputTimeline::Source {
  explicit RecordingSource(SessionRecording& session) : recording(session) {}
  bool Bring(double) override { return false; }
  void HandOver() override { recording.HandOver(); }
  SessionRecording& recording;
};

// The same session given to a recording that writes each line as it goes and to one that
// keeps its inputs: a key by its codes, the pointer, both buttons, a typed line between two
// inputs, the break and the close, some of them in one millisecond.
void Play(SessionRecording& recording) {
  RecordingSource source(recording);
  InputTimeline& timeline = recording.Timeline();
  const auto Idle = [&] { timeline.WaitForInput(source, INFINITY); };
  recording.KeyDown(12.5, HostKey{0x1C, false, 13, false});
  recording.KeyDown(12.7, HostKey{0x3B, false, 0, true});
  Idle();
  Idle();
  timeline.WaitUntil(source, 30.25);  // the clock stands on no whole millisecond
  recording.PointerMoved(20, 320, 240);
  recording.ButtonChanged(31, 0, true);
  Idle();
  recording.LineTyped("C:\\TP\\BGI");
  Idle();
  recording.ButtonChanged(4000, 1, false);
  recording.KeyUp(4000, 0x1C);
  recording.Break(4100);
  recording.Close(4100);
  for (int i = 0; i < 4; ++i) Idle();
}

TEST(SessionRecording, AKeptSessionIsScriptedAsAWrittenOneIs) {
  FakeHost host;
  ResetMachine(host, MachineOptions{});
  std::string written;
  SessionRecording writing(
      [](void* text, std::string_view line) { static_cast<std::string*>(text)->append(line); },
      &written, false);
  Play(writing);
  ResetMachine(host, MachineOptions{});
  SessionRecording keeping(false);
  Play(keeping);
  EXPECT_EQ(keeping.Script(), written);
  EXPECT_EQ(written,
            "# A session of quadrivo as it was played: quadrivo-headless plays it back.\n"
            "# Its last line is how the session ended; a line put before it sees the last "
            "picture.\n"
            "numlock off\nwait 12\ndown @1c0d\ndown @3b00c\nwait 19\nmove 320 240\n"
            "type C:\\TP\\BGI\npress left\nwait 3969\nrelease right\nup Enter\nwait 100\n"
            "key Ctrl-Break\nclose\n");
}

}  // namespace
