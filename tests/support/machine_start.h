// The machine as the program's start-up leaves it just before it draws the main screen, for
// tests and benchmarks that draw or tick on their own.
#pragma once

#include "platform/pc/host.h"

// The machine reset on the build's data files and bound to host; the modules started, the
// graphics mode on with the start palette and the piece pictures loaded, the mouse reset in
// the graphics mode's pixels. The pointer is still hidden, as start-up leaves it until the
// main screen is drawn.
void StartMachineBeforeTheMainScreen(Host& host);
