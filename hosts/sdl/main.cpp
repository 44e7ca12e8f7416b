// quadrivo: the game in its window. The command line is not read; the process's current
// directory is the program's current directory, where it finds its data files.
#define SDL_MAIN_HANDLED
#include <filesystem>
#include <system_error>

#include "hosts/sdl/compose_cache.h"
#include "hosts/sdl/sdl_host.h"
#include "hosts/sdl/session_bus.h"
#include "hosts/sdl/termination_signals.h"
#include "platform/pc/machine.h"
#include "shell/program.h"

int main() {
  UseComposeCache();          // sets the environment: before any thread
  AvoidSessionBusLaunch();    // the same
  WatchTerminationSignals();  // before SDL starts any thread
  static SdlHost host;        // stays bound to the machine until the process ends
#ifdef QUADRIVO_PRESENT_TRACE
  InstallPresentTrace(host);  // the measuring build's only difference
#endif
  MachineOptions options;
  std::error_code failed;
  const std::filesystem::path here = std::filesystem::current_path(failed);
  if (!failed) options.directory = here.string();
  options.numLockOn = host.NumLockOnAtStart();
  ResetMachine(host, options);
  const int code = RunProgram(ProgramBody);
  host.Close();
  return code;
}
