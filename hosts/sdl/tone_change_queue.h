// Tone changes handed from the program's thread to the sound device's callback without a
// lock: a program thread pre-empted while holding the device's lock would stall the callback
// and cut the sound (an underrun a busy machine showed once in ten minutes). One writer, one
// reader. A full queue (the device stopped asking) keeps the last tone asked for aside, and
// the reader takes it after the others, so the tone that ends up sounding is that one.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

struct StampedTone {
  double time_ms = 0;  // host clock
  uint32_t frequency_hz = 0;
};

class ToneChangeQueue {
 public:
  static constexpr uint32_t kLength = 1024;

  // The program's thread.
  void Push(const StampedTone& change) {
    const uint32_t head = head_.load(std::memory_order_relaxed);
    if (head - tail_.load(std::memory_order_acquire) == kLength) {
      aside_hz_.store(static_cast<int64_t>(change.frequency_hz), std::memory_order_release);
      return;
    }
    ring_[head % kLength] = change;
    head_.store(head + 1, std::memory_order_release);
  }

  // The callback: every change in order, then the one kept aside (its time the moment it is
  // taken, given as taken_ms).
  template <typename Take>
  void TakeAll(double taken_ms, Take take) {
    uint32_t tail = tail_.load(std::memory_order_relaxed);
    const uint32_t head = head_.load(std::memory_order_acquire);
    for (; tail != head; ++tail) take(ring_[tail % kLength]);
    tail_.store(tail, std::memory_order_release);
    const int64_t aside = aside_hz_.exchange(-1, std::memory_order_acq_rel);
    if (aside >= 0) take(StampedTone{taken_ms, static_cast<uint32_t>(aside)});
  }

 private:
  std::array<StampedTone, kLength> ring_{};
  std::atomic<uint32_t> head_{0}, tail_{0};
  std::atomic<int64_t> aside_hz_{-1};
};
