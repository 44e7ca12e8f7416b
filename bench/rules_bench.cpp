// The rules' hot paths: the check test and the mate search on a full board, and the move count
// through the game's routines.
#include <benchmark/benchmark.h>

#include "game/check.h"
#include "game/state.h"
#include "tests/support/perft.h"

namespace {

// The starting position after 1. f3 e5 2. g4 Qh4: all 32 pieces, White to move and mated, so
// the mate search tries every move White has.
void SetFoolsMate() {
  SetStartPositionForCount();
  Board[6][2] = NoPiece, Board[6][3] = WhitePawn;
  Board[7][2] = NoPiece, Board[7][4] = WhitePawn;
  Board[5][7] = NoPiece, Board[5][5] = BlackPawn;
  Board[4][8] = NoPiece, Board[8][4] = -Queen;
}

// The baseline of the rules' figures: one look at every square, as the check test's scans do.
void BM_BaselineBoardScan(benchmark::State& state) {
  SetFoolsMate();
  for (auto _ : state) {
    int sum = 0;
    for (int c = 1; c <= 8; ++c) {
      for (int r = 1; r <= 8; ++r) sum += Board[c][r];
    }
    benchmark::DoNotOptimize(sum);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_BaselineBoardScan);

void BM_TestCheck(benchmark::State& state) {
  SetFoolsMate();
  for (auto _ : state) {
    TestCheck();
    benchmark::DoNotOptimize(game.inCheck);
  }
  if (!game.inCheck) state.SkipWithError("the position is not check");
}
BENCHMARK(BM_TestCheck);

void BM_TestCheckmate(benchmark::State& state) {
  SetFoolsMate();
  game.inCheck = true;
  for (auto _ : state) {
    TestCheckmate();
    benchmark::DoNotOptimize(game.checkmate);
  }
  if (!game.checkmate) state.SkipWithError("the position is not mate");
}
BENCHMARK(BM_TestCheckmate);

// Depth 3 and 4 from the start: 8902 and 197281 sequences.
void BM_MoveCount(benchmark::State& state) {
  const int depth = static_cast<int>(state.range(0));
  const uint64_t expected = depth == 3 ? 8902 : 197281;
  uint64_t count = 0;
  for (auto _ : state) {
    SetStartPositionForCount();
    count = CountMoves(depth);
    benchmark::DoNotOptimize(count);
  }
  if (count != expected) state.SkipWithError("wrong move count");
  state.counters["nodes/s"] =
      benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_MoveCount)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace
