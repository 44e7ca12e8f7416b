// The start-up's steps before its main screen, through the program's own routines.
#include "tests/support/machine_start.h"

#include "devices/mouse.h"
#include "platform/pc/machine.h"
#include "shell/program.h"
#include "shell/startup.h"

void StartMachineBeforeTheMainScreen(Host& host) {
  MachineOptions options;
  options.directory = QUADRIVO_DIST_DIR;
  ResetMachine(host, options);
  StartModules();
  StartGraphicsAndPieces();
  // Reset again now that the graphics mode is on, so positions come in its pixels.
  MouseReset();
  mouseTextMode = false;
}
