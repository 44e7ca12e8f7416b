// quadrivo-perft DEPTH [POSITION]: the move count from the starting position (or from the
// position given in the outside engines' notation) through the game's routines, with the time
// the count itself took (the process's start and set-up left out), as
// "perft DEPTH COUNT MILLISECONDS".
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "tests/support/perft.h"

int main(int argc, char** argv) {
  const int depth = argc > 1 ? std::atoi(argv[1]) : 5;
  if (depth < 0 || depth > 7) {
    std::fprintf(stderr, "usage: quadrivo-perft [DEPTH 0..7 [POSITION]]\n");
    return 2;
  }
  if (argc > 2) {
    if (!SetPositionForCount(argv[2])) {
      std::fprintf(stderr, "quadrivo-perft: cannot read the position \"%s\"\n", argv[2]);
      return 2;
    }
  } else {
    SetStartPositionForCount();
  }
  const auto start = std::chrono::steady_clock::now();
  const uint64_t count = CountMoves(depth);
  const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
  std::printf("perft %d %llu %.1f\n", depth, static_cast<unsigned long long>(count), took.count());
  return 0;
}
