// The virtual PC as a whole: which host it runs on, its reset to power-on, the program run
// with its exit, and the idle detection that lets a host sleep when the program only polls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/heap.h"
#include "platform/host.h"

struct MachineOptions {
  std::string directory = ".";  // the current directory the program sees
  int processorClass = 2;
  std::size_t heapCapacity = kDefaultHeapCapacity;
  bool numLockOn = true;        // the host's Num Lock state at start
};

// Puts every device in its power-on state and binds the host.
void ResetMachine(Host& host, const MachineOptions& options);
Host& CurrentHost();

// Thrown by EndProgram; caught only by RunProgram.
struct ProgramEnd {
  int code;
};

// Runs the program body on the bound host and returns its exit code.
int RunProgram(void (*body)());

// Idle detection. Anything that changes the machine's state calls NoteActivity; every input
// poll that finds nothing new calls QuietPoll, which lets the host wait once the program has
// polled many times in a row without anything happening.
void NoteActivity();
void QuietPoll();
