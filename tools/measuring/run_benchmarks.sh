#!/usr/bin/env bash
# Benchmarks of the hot paths (Google Benchmark) and the move count from the starting position
# compared, in the same run, with stockfish and chess.js. Not part of ./test.
#   tools/measuring/run_benchmarks.sh [DEPTH [RUNS]]     (default depth 5, best of 3 runs)
# Extra arguments for the Google benchmarks go in QUADRIVO_BENCH_ARGS, e.g.
#   QUADRIVO_BENCH_ARGS=--benchmark_filter=TestCheck tools/measuring/run_benchmarks.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/dev/environment.sh

depth=${1:-5}
runs=${2:-3}
build=build-bench

# Node and npm from Debian only where none is installed (they would conflict with another).
node_packages=()
if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then node_packages=(nodejs npm); fi
ensure_packages "${QUADRIVO_PACKAGES[@]}" libbenchmark-dev stockfish "${node_packages[@]}"
if [ ! -f bench/node_modules/chess.js/package.json ]; then
  (cd bench && npm ci --no-audit --no-fund --silent)
fi

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUADRIVO_BENCH=ON >/dev/null
cmake --build "$build" --target quadrivo_benchmarks quadrivo-perft -j "$(build_jobs)" >/dev/null

echo "== Google benchmarks (headless host, Release build)"
results=$(mktemp)
trap 'rm -f "$results"' EXIT
# shellcheck disable=SC2086
"$build/bench/quadrivo_benchmarks" --benchmark_out="$results" --benchmark_out_format=json ${QUADRIVO_BENCH_ARGS:-}
echo
node bench/ratios.mjs "$results"
echo
echo "== Move count"
node bench/compare_perft.mjs "$build/bench/quadrivo-perft" /usr/games/stockfish "$depth" "$runs"
