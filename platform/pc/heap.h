// The heap as the machine and the tests see it: its capacity and what is in use.
#pragma once

#include <cstddef>

#include "platform/heap.h"

constexpr std::size_t kDefaultHeapCapacity = 512 * 1024;

// For tests and the soak: the blocks now taken and their bytes.
std::size_t BlocksInUse();
std::size_t BytesInUse();

// Sets the capacity and forgets every block (tests, program start).
void ResetHeap(std::size_t capacity = kDefaultHeapCapacity);
