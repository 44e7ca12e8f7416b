// The tone changes' way from the program's thread to the sound device's callback.
#include "hosts/sdl/tone_change_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

std::vector<StampedTone> TakeAll(ToneChangeQueue& queue, double now_ms) {
  std::vector<StampedTone> taken;
  queue.TakeAll(now_ms, [&](const StampedTone& t) { taken.push_back(t); });
  return taken;
}

TEST(ToneChangeQueue, ChangesComeInOrderAndAFullQueueKeepsTheLastToneAskedFor) {
  ToneChangeQueue queue;
  queue.Push({1, 440});
  queue.Push({2, 0});
  std::vector<StampedTone> taken = TakeAll(queue, 3);
  ASSERT_EQ(taken.size(), 2u);
  EXPECT_EQ(taken[0].frequency_hz, 440u);
  EXPECT_EQ(taken[1].time_ms, 2);

  for (uint32_t i = 0; i < ToneChangeQueue::kLength + 10; ++i) queue.Push({10.0 + i, 100 + i});
  queue.Push({5000, 0});  // the silence at the end must not be lost
  taken = TakeAll(queue, 6000);
  ASSERT_EQ(taken.size(), ToneChangeQueue::kLength + 1);
  EXPECT_EQ(taken[ToneChangeQueue::kLength - 1].frequency_hz, 100 + ToneChangeQueue::kLength - 1);
  EXPECT_EQ(taken.back().frequency_hz, 0u);
  EXPECT_EQ(taken.back().time_ms, 6000);  // taken at once
  EXPECT_TRUE(TakeAll(queue, 7000).empty());
}

TEST(ToneChangeQueue, AReaderOnAnotherThreadGetsEveryChangeInOrder) {
  ToneChangeQueue queue;
  constexpr int kChanges = 50000;
  std::atomic<int> count{0};
  std::vector<double> seen;
  std::thread reader([&] {
    while (count.load() < kChanges) {
      queue.TakeAll(0, [&](const StampedTone& t) {
        seen.push_back(t.time_ms);
        count.fetch_add(1);
      });
      std::this_thread::sleep_for(std::chrono::microseconds(20));
    }
  });
  for (int i = 0; i < kChanges; ++i) {
    // Never more than the queue holds ahead of the reader, so nothing is set aside. The reader
    // gives its places back only after a whole batch, which may hold all the writer was ahead
    // by when it began, so the writer keeps within a quarter of the queue of what was read.
    while (i - count.load() > static_cast<int>(ToneChangeQueue::kLength / 4))
      std::this_thread::sleep_for(std::chrono::microseconds(20));
    queue.Push({static_cast<double>(i), 1});
  }
  reader.join();
  ASSERT_EQ(seen.size(), static_cast<std::size_t>(kChanges));
  for (int i = 0; i < kChanges; ++i) ASSERT_EQ(seen[i], i);
}

}  // namespace
