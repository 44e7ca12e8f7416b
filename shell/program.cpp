// The program body: the modules start in their order, then start-up, the main loop and
// shut-down; the program ends with exit code 0.
#include "shell/program.h"

#include "devices/mouse.h"
#include "devices/video.h"
#include "game/state.h"
#include "platform/dos.h"
#include "screen/status_line.h"
#include "shell/main_loop.h"
#include "shell/startup.h"
#include "toolbar/toolbar_tick.h"
#include "toolkit/settings.h"

namespace {

// At the run-time's start every variable of the program is zero; a host may run the body
// more than once in one process (the tests do), so each part gives its variables their
// start values again.
void ResetProgramVariables() {
  ResetGameVariables();
  ResetToolkitVariables();
  ResetMouseVariables();
  ResetScreenVariables();
  ResetToolbarVariables();
  ResetMainLoopVariables();
}

}  // namespace

void StartModules() {
  ResetProgramVariables();  // the processor class was found by the machine at its reset
  // The console needs no start of its own: the machine's reset left it writing through the
  // video BIOS, with an empty keyboard buffer.
  MouseStart();
  VideoStart();
  // The graphics library is in its power-on state after the machine's reset; it has nothing
  // more to start until StartGraphics.
  ToolkitStart();
  ToolbarStart();
}

void ProgramBody() {
  StartModules();
  StartUp();
  RunMainLoop();
  ShutDown();
  EndProgram(0);
}
