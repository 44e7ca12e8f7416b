// quadrivo-headless: runs the whole program on the headless host from an input script.
// Exit code: the program's; 2 bad usage or a bad script; 3 the script ended while the program
// still waited for input; 4 a screenshot, the tone log or the sound could not be written.
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>

#include "hosts/headless/headless_host.h"
#include "hosts/headless/png_writer.h"
#include "hosts/headless/script_file.h"
#include "hosts/headless/speaker_recording.h"
#include "hosts/headless/text_report.h"
#include "platform/pc/frame.h"
#include "platform/pc/heap.h"
#include "platform/pc/machine.h"
#include "platform/pc/output_file.h"
#include "platform/pc/tone_log.h"
#include "shell/program.h"

namespace {

constexpr int kExitUsage = 2, kExitScriptEnded = 3, kExitOutputFailed = 4;

constexpr std::string_view kUsage =
    "usage: quadrivo-headless [options] SCRIPT     (--help: this text)\n"
    "  --dir DIR          the current directory the program sees (default: this one)\n"
    "  --tones FILE       write the tones played: start ms, frequency Hz, duration ms\n"
    "  --wav FILE         write the speaker's sound: 16-bit mono WAV at 48 kHz, the run's\n"
    "                     virtual time and 50 ms after it\n"
    "  --cpu N            processor class: 0 8086, 1 286, 2 386 or later (default 2)\n"
    "  --heap BYTES       heap capacity\n"
    "  --numlock on|off   Num Lock at start (default on)\n"
    "  --indexed          shots as PNGs indexed by their colours (4 bits a pixel)\n"
    "  --no-pointer       shots without the driver's pointer, as a touch screen shows it\n"
    "script commands: key down up type move press release click wait shot close texts\n"
    "  (texts prints the texts standing on the screen: box, colour, font, size, text)\n"
    "exit code: the program's; 2 bad usage or script; 3 the script ended first;\n"
    "           4 an output file could not be written\n";

struct ToolOptions {
  MachineOptions machine;
  std::string scriptPath;
  std::string tonesPath;
  std::string wavPath;
  bool indexedShots = false;
  bool pointerInShots = true;
};

// The text must be used up as decimal digits: "2x" stops before the x, "-1" fails because an
// unsigned type takes no sign, and a number too large for the type comes back as out of range.
// Callers check their own limit before they narrow the value.
bool ParseCount(std::string_view text, unsigned long long& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

// Fills the options from the command line; false with a message when it is wrong.
bool ParseArguments(int argc, char** argv, ToolOptions& options, std::string& error) {
  options.machine.directory = std::filesystem::current_path().string();
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help") {
      std::cout << kUsage;
      // Ends the process from inside the parser, so --help needs no script; words before it have
      // been checked already, and a bad one among them is reported instead.
      std::exit(0);
    }
    if (arg == "--indexed") {
      options.indexedShots = true;
      continue;
    }
    if (arg == "--no-pointer") {
      options.pointerInShots = false;
      continue;
    }
    // A word without two leading dashes is the script's path, so "-x" is taken as a file name; it
    // may stand before, between or after the options.
    if (arg.size() < 2 || arg.substr(0, 2) != "--") {
      if (!options.scriptPath.empty()) {
        error = "more than one script given";
        return false;
      }
      options.scriptPath = arg;
      continue;
    }
    // The flags without a value are dealt with above, so whatever is left needs the next word,
    // even an unknown name: "--foo" at the very end is told it needs a value.
    if (i + 1 >= argc) {
      error = std::string(arg) + " needs a value";
      return false;
    }
    const std::string_view value = argv[++i];
    unsigned long long n = 0;
    if (arg == "--dir") {
      std::error_code failed;
      if (!std::filesystem::is_directory(value, failed)) {
        error = "--dir " + std::string(value) + ": no such directory";
        return false;
      }
      options.machine.directory = std::filesystem::absolute(value).string();
    } else if (arg == "--tones") {
      options.tonesPath = value;
    } else if (arg == "--wav") {
      options.wavPath = value;
    } else if (arg == "--cpu") {
      if (!ParseCount(value, n) || n > 2) {
        error = "--cpu takes 0, 1 or 2";
        return false;
      }
      options.machine.processorClass = static_cast<int>(n);
    } else if (arg == "--heap") {
      if (!ParseCount(value, n) || n > (1ull << 32)) {
        error = "--heap takes a number of bytes up to 4294967296";
        return false;
      }
      options.machine.heapCapacity = static_cast<std::size_t>(n);
    } else if (arg == "--numlock") {
      if (value != "on" && value != "off") {
        error = "--numlock takes on or off";
        return false;
      }
      options.machine.numLockOn = value == "on";
    } else {
      error = "unknown option " + std::string(arg);
      return false;
    }
  }
  if (options.scriptPath.empty()) {
    error = "no script given";
    return false;
  }
  return true;
}

void Complain(const std::string& message) { std::cerr << "quadrivo-headless: " << message << '\n'; }

}  // namespace

int main(int argc, char** argv) {
  ToolOptions options;
  std::string error;
  if (!ParseArguments(argc, argv, options, error)) {
    Complain(error);
    std::cerr << kUsage;
    return kExitUsage;
  }
  ScriptFile script;
  if (!script.Open(options.scriptPath, error)) {
    Complain(options.scriptPath + ": " + error);
    return kExitUsage;
  }
  // Runs before an output file is opened, so a bad line in a regular script leaves earlier tone
  // and sound files untouched.
  if (!script.CheckAll(error)) {
    Complain(options.scriptPath + ": " + error);
    return kExitUsage;
  }
  try {
    // Comes after CheckAll, which goes back to the script's start, and before ResetMachine, which
    // takes the power-on state. A numlock line in the script overrides --numlock. With a pipe this
    // waits until the first command has arrived, and that line can be bad, hence the catch.
    script.TakeNumLock(options.machine.numLockOn);
  } catch (const ScriptBroken& broken) {
    Complain(options.scriptPath + ": " + broken.message);
    return kExitUsage;
  }
  // Each tone is written as it ends (or dropped without a log): a run of any virtual length
  // keeps none in memory.
  std::FILE* toneLog = nullptr;
  if (!options.tonesPath.empty() &&
      (toneLog = OpenOutputFile(options.tonesPath, error)) == nullptr) {
    Complain("cannot write the tones to " + error);
    return kExitOutputFailed;
  }
  static SpeakerRecording sound;
  if (!options.wavPath.empty() && !sound.Open(options.wavPath, error)) {
    Complain("cannot write the sound to " + error);
    return kExitOutputFailed;
  }

  static HeadlessHost host;  // outlives the program, which keeps it bound
  host.SetEcho(true);
  bool outputFailed = false;
  // toneLog is copied and options is referred to, so tones may come in only while main runs and
  // the log is open. host and sound are static and need no capture.
  host.SetToneSink([toneLog, &options](const ToneRecord& t) {
    if (toneLog != nullptr)
      std::fputs(ToneLogLine(t.start_ms, t.frequency_hz, t.duration_ms).c_str(), toneLog);
    if (!options.wavPath.empty()) sound.Add(t);
  });
  host.SetTextsSink([] { WriteTextReport(std::cout, host.NowMs(), StandingTexts()); });
  ResetMachine(host, options.machine);
  ShowPointerInFrame(options.pointerInShots);
  // Installs the source; the lines are read as the run asks for them. The sink refers to locals of
  // main, which outlive the run. A shot that fails is reported and remembered, and the program
  // goes on.
  StreamScript(script, host, [&](const std::string& name, const Screenshot& shot) {
    std::string why;
    if (!WritePng(name, shot, why, options.indexedShots)) {
      Complain("cannot write screenshot " + why);
      outputFailed = true;
    }
  });

  int code = 0;
  bool exhausted = false;
  try {
    code = RunProgram(ProgramBody);
  } catch (const ScriptExhausted&) {
    // Not a return: the tone log and the sound still have to be completed below.
    exhausted = true;
  } catch (const ScriptBroken& broken) {  // a line of a pipe's script, found bad as it came
    Complain(options.scriptPath + ": " + broken.message);
    return kExitUsage;
  }
  // Has to come before the log is closed and the sound finished, since the tone it ends still goes
  // through the sink to both.
  host.ToneChanged(0);  // a tone still sounding ends with the run
  ResetHeap();          // the machine is switched off: what the program kept is given back
  if (toneLog != nullptr) {
    // Read before fclose, after which the stream may not be used. Both checks count: an earlier
    // write may have failed, and fclose can fail on the bytes it still has to flush.
    const bool unwritten = std::ferror(toneLog) != 0;
    if (std::fclose(toneLog) != 0 || unwritten) {
      Complain("cannot write the tones to " + options.tonesPath);
      outputFailed = true;
    }
  }
  if (!options.wavPath.empty() && !sound.Finish(host.NowMs())) {
    Complain("cannot write the sound to " + options.wavPath);
    outputFailed = true;
  }
  // An early end of the script outranks a failed output, and that outranks the program's own code:
  // with both troubles both messages appear, but the exit code is 3.
  if (exhausted) {
    Complain("the script ended at " + MillisecondsText(host.NowMs()) +
             " ms while the program was still waiting for input");
    return kExitScriptEnded;
  }
  return outputFailed ? kExitOutputFailed : code;
}
