// Support for end-to-end tests: whole runs of the program (or of a small test body) on the
// headless host from a script, screenshots read back from PNG files, and the real tool.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/headless/headless_host.h"
#include "platform/pc/machine.h"
#include "platform/pc/screen_texts.h"

// What a run left behind. After the run `vga` still holds its last screen.
struct RunResult {
  int exitCode = -1;
  bool scriptExhausted = false;  // the script ended while the program still waited for input
  std::string console;           // text-screen output (UTF-8), typed lines echoed
  std::string errors;            // standard error
  std::vector<ToneRecord> tones;
  std::map<std::string, Screenshot> shots;     // by the name on each `shot` line
  std::vector<std::vector<ScreenText>> texts;  // what each `texts` line found standing
  double end_ms = 0;                           // the virtual clock at the end
};

// The folder with the executables and the data files (build/dist).
std::string DistDirectory();
// Machine options with the dist folder as the program's current directory.
MachineOptions GameOptions();

// Runs the real program body on a fresh headless host with the script applied. A script
// that does not parse fails the test and gives exit code 2, as the tool does.
RunResult RunScript(std::string_view scriptText, MachineOptions options = GameOptions());
// The same with another body (small test programs).
RunResult RunBodyScript(void (*body)(), std::string_view scriptText,
                        MachineOptions options = MachineOptions{});

// The host of the last run, still bound to the machine (for closer inspection).
HeadlessHost& LastRunHost();

// Reads a PNG written by the tool; empty `rgb` when unreadable or not 640 x 480.
Screenshot ReadPng(const std::string& path);

// Runs build/dist/quadrivo-headless with the arguments in the working directory (empty:
// this process's) and collects its exit code, standard output, standard error and peak memory.
struct ToolRun {
  int exitCode = -1;
  std::string out, err;
  long peakResident_kb = 0;  // the child's largest resident set
};
// Limits on a run, for runs that may hang or fill the memory when the tool is wrong: past the
// time the run is killed (exit code -1), past the address space an allocation fails. 0: none.
struct ToolLimits {
  unsigned seconds = 0;
  unsigned long long addressSpace_bytes = 0;
};
ToolRun RunHeadlessTool(const std::vector<std::string>& args,
                        const std::string& workingDirectory = {}, ToolLimits limits = {});
