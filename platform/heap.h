// The run-time heap: blocks taken and given back with their sizes, within a capacity.
#pragma once

#include <cstddef>
#include <cstdint>

// Takes a block; when the heap cannot serve it the program ends with run-time error 203.
// A request of 0 bytes gives a distinct block holding nothing, given back with size 0.
void* TakeBlock(std::size_t size);
// Gives a block back; a size other than the one taken, or an unknown pointer, is error 204.
void ReturnBlock(void* block, std::size_t size);
std::size_t LargestFreeBlock();  // capacity minus the bytes in use: the heap never fragments
