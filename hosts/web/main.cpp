// quadrivo in the browser: the program body on the web host. The data files are preloaded into
// the virtual file system's current directory; the program is suspended in its waits while
// the browser runs, and the page shows its exit code when it ends.
#include "hosts/web/web_host.h"
#include "platform/pc/machine.h"
#include "shell/program.h"

int main() {
  static WebHost host;  // outlives the program, which keeps it bound
  const MachineOptions options;
  host.Start(options.numLockOn);
  ResetMachine(host, options);
  const int exitCode = RunProgram(ProgramBody);
  host.Finish(exitCode);
  return exitCode;
}
