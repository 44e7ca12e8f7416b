// quadrivo: the game in its window. The process's current directory is the program's current
// directory, where it finds its data files. The game reads no options; the window host reads
// these: --record FILE (the session as a script of quadrivo-headless, which replays it) and
// --tones FILE (the tone log).
#define SDL_MAIN_HANDLED
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "hosts/sdl/compose_cache.h"
#include "hosts/sdl/sdl_host.h"
#include "hosts/sdl/session_bus.h"
#include "hosts/sdl/termination_signals.h"
#include "platform/pc/machine.h"
#include "platform/pc/output_file.h"
#include "shell/program.h"

namespace {

constexpr int kExitUsage = 2;

constexpr std::string_view kUsage =
    "usage: quadrivo [--record FILE] [--tones FILE]     (--help: this text)\n"
    "  --record FILE   write the session as a script that quadrivo-headless plays back\n"
    "  --tones FILE    write the tones played: start ms, frequency Hz, duration ms\n";

struct WindowOptions {
  std::string recordPath, tonesPath;
};

// A relative path is taken from where the player started the game: the installed launcher
// changes to the data folder first and says where it came from.
std::string FromStartFolder(const std::string& path) {
  const char* start = std::getenv("QUADRIVO_START_DIR");
  if (path.empty() || path[0] == '/' || start == nullptr || *start == '\0') return path;
  return (std::filesystem::path(start) / path).string();
}

bool ParseArguments(int argc, char** argv, WindowOptions& options, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help") {
      std::fwrite(kUsage.data(), 1, kUsage.size(), stdout);
      std::exit(0);
    }
    std::string* value = arg == "--record"  ? &options.recordPath
                         : arg == "--tones" ? &options.tonesPath
                                            : nullptr;
    if (value == nullptr) {
      error = "unknown option " + std::string(arg);
      return false;
    }
    if (i + 1 >= argc) {
      error = std::string(arg) + " needs a file";
      return false;
    }
    *value = FromStartFolder(argv[++i]);
  }
  return true;
}

// Every piece goes out at once: a session that ends by a crash or a kill keeps what came.
std::function<void(std::string_view)> WriterTo(std::FILE* file) {
  return [file](std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), file);
    std::fflush(file);
  };
}

std::FILE* OpenOrComplain(const std::string& path) {
  if (path.empty()) return nullptr;
  std::string error;
  std::FILE* file = OpenOutputFile(path, error);
  if (file == nullptr) std::fprintf(stderr, "quadrivo: cannot write %s\n", error.c_str());
  return file;
}

}  // namespace

int main(int argc, char** argv) {
  WindowOptions windowOptions;
  std::string error;
  if (!ParseArguments(argc, argv, windowOptions, error)) {
    std::fprintf(stderr, "quadrivo: %s\n%.*s", error.c_str(), static_cast<int>(kUsage.size()),
                 kUsage.data());
    return kExitUsage;
  }
  std::FILE* recording = OpenOrComplain(windowOptions.recordPath);
  std::FILE* toneLog = OpenOrComplain(windowOptions.tonesPath);
  if ((!windowOptions.recordPath.empty() && recording == nullptr) ||
      (!windowOptions.tonesPath.empty() && toneLog == nullptr))
    return kExitUsage;

  UseComposeCache();          // sets the environment: before any thread
  AvoidSessionBusLaunch();    // the same
  WatchTerminationSignals();  // before SDL starts any thread
  static SdlHost host;        // stays bound to the machine until the process ends
#ifdef QUADRIVO_PRESENT_TRACE
  InstallPresentTrace(host);  // the measuring build's only difference
#endif
  if (recording != nullptr) host.StartRecording(WriterTo(recording));
  if (toneLog != nullptr) host.SetToneLog(WriterTo(toneLog));
  MachineOptions options;
  std::error_code failed;
  const std::filesystem::path here = std::filesystem::current_path(failed);
  if (!failed) options.directory = here.string();
  options.numLockOn = host.NumLockOnAtStart();
  ResetMachine(host, options);
  const int code = RunProgram(ProgramBody);
  host.EndToneLog();  // a tone still sounding ends with the program
  host.Close();
  if (recording != nullptr) std::fclose(recording);
  if (toneLog != nullptr) std::fclose(toneLog);
  return code;
}
