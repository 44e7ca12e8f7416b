// The window host's trace for the measuring scripts, built only into the measuring build's
// game (-DQUADRIVO_BENCH=ON): with QUADRIVO_TRACE_PRESENT=FILE it appends a line for every key
// that goes down and for every present, "<ms of the system clock> key <SDL scan code>" and
// "<ms> present <microseconds of the host thread's processor time>". It costs next to nothing
// (what a present shows is measured outside, through the X server). The game never sees it.
#pragma once

#include "hosts/sdl/sdl_host.h"

// Installs the trace on the host when the variable names a file.
void InstallPresentTrace(SdlHost& host);
