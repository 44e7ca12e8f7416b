#include "platform/pc/session_recording.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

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

// Where each input was handed over: in which of the program's waits, at what time.
using HandOvers = std::vector<std::pair<int, double>>;

// A host on a real clock that wakes a little late: input that comes while it waits is read at
// once, but what comes just after a wait ran out is read only as the clock is moved on.
struct LiveSource : InputTimeline::Source {
  LiveSource(SessionRecording& session, std::deque<double> comes)
      : recording(session), arrivals(std::move(comes)) {}
  void Read(double up_to_ms) {
    for (; !arrivals.empty() && arrivals.front() <= up_to_ms; arrivals.pop_front())
      recording.PointerMoved(arrivals.front(), 100, 100);
  }
  bool Bring(double until_ms) override {
    if (!arrivals.empty() && arrivals.front() <= until_ms) {
      real_ms = std::max(real_ms, arrivals.front());
      Read(real_ms);
      return true;
    }
    real_ms = std::max(real_ms, until_ms) + 0.5;
    return false;
  }
  void Reach(double time_ms) override {
    Read(real_ms);
    real_ms = std::max(real_ms, time_ms);
    Read(real_ms);
  }
  void HandOver() override {
    handed.emplace_back(wait, recording.Timeline().NowMs());
    recording.HandOver();
  }
  SessionRecording& recording;
  std::deque<double> arrivals;
  double real_ms = 0;
  int wait = 0;
  HandOvers handed;
};

// The recorded script's inputs, each brought whenever the timeline asks, as the tool does.
struct ScriptSource : InputTimeline::Source {
  ScriptSource(InputTimeline& on, const std::string& script) : timeline(on) {
    std::istringstream lines(script);
    double at_ms = 0;
    for (std::string word; lines >> word; lines.ignore(1 << 20, '\n')) {
      if (word == "wait") {
        double wait_ms = 0;
        lines >> wait_ms;
        at_ms += wait_ms;
      } else if (word == "move") {
        inputs.push_back(at_ms);
      }
    }
  }
  bool Bring(double) override {
    if (inputs.empty()) return false;
    timeline.Add(inputs.front());
    inputs.pop_front();
    return true;
  }
  void HandOver() override { handed.emplace_back(wait, timeline.NowMs()); }
  InputTimeline& timeline;
  std::deque<double> inputs;
  int wait = 0;
  HandOvers handed;
};

// The same waits of a program, whatever it is given.
template <typename Source>
void RunWaits(InputTimeline& timeline, Source& source) {
  source.wait = 0;
  timeline.WaitUntil(source, 40.3);  // busy, ending on no whole millisecond
  for (source.wait = 1; source.wait <= 2; ++source.wait) timeline.WaitForInput(source, 100);
  for (; source.wait <= 4; ++source.wait) timeline.WaitForInput(source, 200);
}

TEST(SessionRecording, AnInputReadJustAfterAWaitRanOutIsReplayedAfterThatWait) {
  FakeHost host;
  ResetMachine(host, MachineOptions{});
  SessionRecording recording(false);
  // Just after a busy wait's end, just after an idle ran out on a whole millisecond, and one
  // in the middle of an idle.
  LiveSource live(recording, {40.4, 100.2, 150});
  RunWaits(recording.Timeline(), live);
  ASSERT_EQ(live.handed.size(), 3u);
  EXPECT_EQ(live.handed[0].first, 1);  // read after the busy wait, given to the next
  EXPECT_EQ(live.handed[1].first, 3);  // the idle that ran out did without it

  InputTimeline replayed;
  ScriptSource script(replayed, recording.Script());
  RunWaits(replayed, script);
  EXPECT_EQ(script.handed, live.handed);
}

}  // namespace
