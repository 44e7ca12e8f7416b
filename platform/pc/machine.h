// The virtual PC as a whole: its power-on with a host bound, and the program run with its exit.
#pragma once

#include <cstddef>
#include <string>

#include "platform/pc/bus.h"
#include "platform/pc/heap.h"
#include "platform/pc/host.h"

struct MachineOptions {
  std::string directory = ".";  // the current directory the program sees
  int processorClass = 2;
  std::size_t heapCapacity = kDefaultHeapCapacity;
  bool numLockOn = true;  // the host's Num Lock state at start
};

// Puts every device in its power-on state and binds the host.
void ResetMachine(Host& host, const MachineOptions& options);

// Runs the program body on the bound host and returns its exit code. Given `endedInPlace`, a
// program that ends (EndProgram, a requested end) ends where it stands instead of unwinding:
// the run's end is cleaned up as on a return, and the exit code goes to endedInPlace, which must
// not return. For a host whose program no exception may leave (the browser's: there a catch is a
// call out through the page's script and back, a frame that a wait cannot be suspended through).
int RunProgram(void (*body)(), void (*endedInPlace)(int code) = nullptr);
