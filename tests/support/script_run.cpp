// In-process runs of a body on the headless host, driven by a script.
#include "tests/support/script_run.h"

#include <gtest/gtest.h>

#include "hosts/headless/script.h"
#include "platform/pc/heap.h"

namespace {

// At the end of the test program the machine is switched off: the heap blocks that the last
// run's program kept for its whole life (the toolbar's nodes) are given back.
class MachineSwitchOff : public ::testing::Environment {
  void TearDown() override { ResetHeap(); }
};
[[maybe_unused]] ::testing::Environment* const kMachineSwitchOff =
    ::testing::AddGlobalTestEnvironment(new MachineSwitchOff);

// Lives for the whole test process: the machine stays bound to it after a run.
HeadlessHost& RunHost() {
  static HeadlessHost host;
  return host;
}

}  // namespace

std::string DistDirectory() { return QUADRIVO_DIST_DIR; }

MachineOptions GameOptions() {
  MachineOptions options;
  options.directory = DistDirectory();
  return options;
}

HeadlessHost& LastRunHost() { return RunHost(); }

RunResult RunBodyScript(void (*body)(), std::string_view scriptText, MachineOptions options) {
  RunResult result;
  std::vector<ScriptCommand> commands;
  std::string error;
  if (!ParseScript(scriptText, commands, error)) {
    ADD_FAILURE() << "bad script: " << error;
    result.exitCode = 2;
    return result;
  }
  HeadlessHost& host = RunHost();
  host = HeadlessHost{};
  host.SetTextsSink([&result] { result.texts.push_back(StandingTexts()); });
  ResetMachine(host, options);
  ApplyScript(commands, host, [&result](const std::string& name, const Screenshot& shot) {
    result.shots[name] = shot;
  });
  try {
    result.exitCode = RunProgram(body);
  } catch (const ScriptExhausted&) { result.scriptExhausted = true; }
  host.ToneChanged(0);  // a tone still sounding ends with the run
  result.console = host.ConsoleText();
  result.errors = host.ErrorText();
  result.tones = host.Tones();
  result.end_ms = host.NowMs();
  host.SetTextsSink({});
  return result;
}
