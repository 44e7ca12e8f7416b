// quadrivo in the browser: the program body on the web host. The data files are preloaded into
// the virtual file system's current directory; the program is suspended in its waits while
// the browser runs, and the page shows its exit code when it ends.
#include "hosts/web/web_host.h"
#include "platform/pc/machine.h"
#include "shell/program.h"

namespace {

WebHost host;  // outlives the program, which keeps it bound

// No exception leaves the program here (a catch would be a call out through the page's script
// and back, which a wait cannot be suspended through): it ends where it stands, and the page
// drops it with its instance.
[[noreturn]] void EndedInPlace(int exitCode) {
  host.Finish(exitCode);
  host.Halt();
}

}  // namespace

int main() {
  const MachineOptions options;
  host.Start(options.numLockOn);
  ResetMachine(host, options);
  const int exitCode = RunProgram(ProgramBody, EndedInPlace);
  host.Finish(exitCode);
  return exitCode;
}
