// The run-time heap. Blocks are real zero-filled memory; the heap keeps each block's size to
// check it on release and counts the bytes in use against its capacity.
#include "platform/pc/heap.h"

#include <cstdlib>
#include <unordered_map>

#include "platform/pc/dos.h"
#include "platform/pc/timer.h"

namespace {

constexpr int kHeapOverflow = 203;
constexpr int kInvalidPointer = 204;

struct HeapState {
  std::size_t capacity = kDefaultHeapCapacity;
  std::size_t bytesInUse = 0;
  std::unordered_map<void*, std::size_t> blocks;  // block -> the size it was taken with
} heap;

}  // namespace

// A request of 0 bytes gives a block of its own that holds nothing and takes no capacity; it is
// given back with size 0 like any other.
void* TakeBlock(std::size_t size) {
  PollPoint();
  if (size > heap.capacity - heap.bytesInUse) RunTimeError(kHeapOverflow);
  void* block = std::calloc(size == 0 ? 1 : size, 1);
  if (!block) RunTimeError(kHeapOverflow);
  heap.blocks.emplace(block, size);
  heap.bytesInUse += size;
  return block;
}

void ReturnBlock(void* block, std::size_t size) {
  PollPoint();
  const auto it = heap.blocks.find(block);
  if (it == heap.blocks.end() || it->second != size) RunTimeError(kInvalidPointer);
  heap.blocks.erase(it);
  heap.bytesInUse -= size;
  std::free(block);
}

// The heap does not fragment: every free byte can be had in one block.
std::size_t LargestFreeBlock() {
  PollPoint();
  return heap.capacity - heap.bytesInUse;
}

std::size_t BlocksInUse() { return heap.blocks.size(); }
std::size_t BytesInUse() { return heap.bytesInUse; }

void ResetHeap(std::size_t capacity) {
  for (auto& [block, size] : heap.blocks) std::free(block);
  heap.blocks.clear();
  heap.bytesInUse = 0;
  heap.capacity = capacity;
}
