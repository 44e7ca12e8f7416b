// The display going away under the window (the X server, or the Wayland compositor, ends): the
// process ends at once with one line on standard error and exit code 1, never touching the
// dead connection again. Xlib's own handlers print the raw error and call exit(), whose
// clean-up would wait on that connection for ever.
#pragma once

// Writes the line and ends the process; runs no destructor and no atexit routine (SDL's among
// them) that would talk to the lost display.
[[noreturn]] void EndForDisplayLoss();

// Installs Xlib's handlers of a lost connection and of requests refused as the server goes
// away; harmless when the window system is not X. (The X11 path's.)
void EndOnX11DisplayLoss();
