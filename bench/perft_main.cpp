// quadrivo-perft DEPTH: the move count from the starting position through the game's routines,
// with the time the count itself took (the process's start and set-up left out), as
// "perft DEPTH COUNT MILLISECONDS".
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "bench/perft.h"

int main(int argc, char** argv) {
  const int depth = argc > 1 ? std::atoi(argv[1]) : 5;
  if (depth < 0 || depth > 7) {
    std::fprintf(stderr, "usage: quadrivo-perft [DEPTH 0..7]\n");
    return 2;
  }
  SetStartPositionForCount();
  const auto start = std::chrono::steady_clock::now();
  const uint64_t count = CountMoves(depth);
  const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
  std::printf("perft %d %llu %.1f\n", depth, static_cast<unsigned long long>(count), took.count());
  return 0;
}
