// The program body: the modules start in their order, then start-up, the main loop and
// shut-down; the program ends with exit code 0.
#include "shell/program.h"

#include "devices/mouse.h"
#include "devices/video.h"
#include "game/state.h"
#include "platform/dos.h"
#include "screen/main_screen.h"
#include "shell/main_loop.h"
#include "toolbar/button_list.h"
#include "toolbar/toolbar_tick.h"
#include "toolkit/settings.h"

namespace {

// At the run-time's start every variable of the program is zero; a host may run the body
// more than once in one process (the tests do), so the zero values are given here.
void ZeroProgramVariables() {
  ResetGameVariables();
  windowIconName = "";
  titleBarColour = 0;
  panelColour = 0;
  swapGreys = false;
  imageScaleX = 100;  // typed constants of the program's data, not zeroed variables
  imageScaleY = 100;
  pendingCommand = 0;
  maxY = 0;
  MouseState = MouseStateType{0, 0, 0};
  mouseTextMode = false;
  mouseXDivisor = 0;
  statusLineText = "";
  // The list's nodes belonged to the heap of an earlier run, which the machine's reset has
  // forgotten: the list is emptied without giving them back.
  toolBar.Init();
  savedTickVector = nullptr;
  pressSeen = false;
  keyPointerX = 0;
  keyPointerY = 0;
  lastKey = 0;
  clicked = false;
}

}  // namespace

void ProgramBody() {
  ZeroProgramVariables();  // the processor class was found by the machine at its reset
  // The console needs no start of its own: the machine's reset left it writing through the
  // video BIOS, with an empty keyboard buffer.
  MouseStart();
  VideoStart();
  // The graphics library is in its power-on state after the machine's reset; it has nothing
  // more to start until StartGraphics.
  ToolkitStart();
  ToolbarStart();
  StartUp();
  RunMainLoop();
  ShutDown();
  EndProgram(0);
}
