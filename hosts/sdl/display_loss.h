// The X server going away under the window: the process ends at once with one line on
// standard error and exit code 1, never touching the dead connection again (Xlib's own
// handler calls exit(), whose clean-up would wait on that connection for ever).
#pragma once

// Installs the handler; harmless when the window system is not X.
void EndOnX11DisplayLoss();
