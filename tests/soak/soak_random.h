// The soak's one source of chance: every choice of a run follows from the run's seed.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

class Chance {
 public:
  explicit Chance(uint64_t seed) : engine_(seed) {}

  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(engine_); }
  int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(engine_); }
  bool Percent(int p) { return Below(100) < p; }
  template <typename T>
  const T& Pick(const std::vector<T>& items) {
    return items[static_cast<std::size_t>(Below(static_cast<int>(items.size())))];
  }
  // An index chosen with the given weights.
  int Weighted(const std::vector<int>& weights) {
    int total = 0;
    for (int w : weights) total += w;
    int n = Below(total);
    for (std::size_t i = 0; i < weights.size(); ++i) {
      if (n < weights[i]) return static_cast<int>(i);
      n -= weights[i];
    }
    return static_cast<int>(weights.size()) - 1;
  }

 private:
  std::mt19937_64 engine_;
};
