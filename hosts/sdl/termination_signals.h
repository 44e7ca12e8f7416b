// A session's end (SIGHUP), a termination request (SIGTERM) and the terminal's Ctrl-C (SIGINT)
// taken by a thread of their own and turned into a quit event, so that they reach the game
// wherever it waits, and end it as closing the window does.
#pragma once

// Blocks the three signals (those not ignored from the start) and starts the thread that waits
// for them. Called first thing in
// main, before any other thread starts: threads made later inherit the blocked signals.
void WatchTerminationSignals();

// Such a signal has come (for the host's waits outside the window system's event wait).
bool TerminationSignalled();
// Becomes readable once such a signal has come (-1 before the watch starts).
int TerminationSignalDescriptor();
