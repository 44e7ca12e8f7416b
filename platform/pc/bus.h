// The devices' shared bus: the bound host, the end of the program, and the idle detection
// that lets a host sleep when the program only polls. Every device sits above it.
#pragma once

#include <string>

#include "platform/pc/host.h"

// Binds the host the devices talk to (power-on); CurrentHost aborts when none is bound.
void BindHost(Host& host);
Host& CurrentHost();

// Thrown by EndProgram; caught only by RunProgram (machine.h).
struct ProgramEnd {
  int code;
};

// Ends the running program with its exit code: throws ProgramEnd, or, where the run ends its
// program in place (SetProgramEndInPlace), hands the code to that handler, which does not return.
[[noreturn]] void LeaveProgram(int code);
// Set for a run (RunProgram), after the host is bound; none: the program unwinds.
void SetProgramEndInPlace(void (*handler)(int code));

// An end the program cannot hold off: a request from outside (the window closed, the session
// ending) ends the program at its next poll point, wherever it is, even inside the tick's
// handler or a loop that reads no keys. `farewell` goes to the text screen first. Acted on
// only while a program runs (RunProgram), so that a request met on the way out is dropped.
void RequestProgramEnd(int code, std::string farewell);
void EndIfRequested();  // the first step of every poll point
// An end is requested: a host's busy wait returns early, so that the next poll point comes soon.
bool ProgramEndRequested();
void SetProgramRunning(bool running);

// Idle detection. Anything that changes the machine's state calls NoteActivity; every input
// poll that finds nothing new calls QuietPoll, which lets the host wait once the program has
// polled many times in a row without anything happening.
//
// The rule: NoteActivity starts the count of quiet polls again; after kQuietPollsBeforeWait
// quiet polls in a row, every further quiet poll (QuietPoll, timer.h) calls
// host.WaitForInput(deadline). The deadline
// is the due time of the next tick when vector 1Ch holds a handler other than the default one
// and no handler is running (that tick has work to do); otherwise it is infinity, since
// nothing but input can change what the program sees. Delivering a tick to a handler, and
// its return, count as activity: the handler may have left the main program something to do. Only
// real changes count as activity: setting the pointer shape it already has, showing a shown
// pointer, drawing a pixel in the colour it has or starting the tone that sounds changes nothing,
// so a program that polls in a loop and repeats such calls each pass still lets the host sleep. The
// count must exceed the longest run of quiet reads that leads on to something other than more
// polling: the toolbar's tick routine reads the mouse about seventeen times in its look at the four
// buttons before it starts the wait of a tip, and a wait inside that look would hold the tip back
// until some input came.
constexpr int kQuietPollsBeforeWait = 64;
void NoteActivity();
// Counts one quiet poll; true once the program has polled quietly long enough to wait.
bool QuietLongEnough();

// Something visible changed (pixels, palette, mode or pointer). Counts as activity; the host
// hears ScreenChanged once, at the first change after it last had control (PumpEvents, the
// waits, line input), and presents when it next has control. Cheap for per-pixel use.
void NoteScreenChange();

// The virtual PC's calls that give the host control; they reopen the ScreenChanged mark.
void HostPumpEvents();
void HostWaitForInput(double deadline_ms);
void HostWaitUntil(double time_ms);
bool HostConsoleReadLine(std::string& utf8);
