#!/usr/bin/env bash
# Fuzzes the loaders with libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer: each
# target in turn, for a number of executions, on as many workers as asked.
#
#   tests/fuzz/run_fuzzers.sh [RUNS [TARGET...]]   (default 10000000 runs of each target:
#                                                   piece bitmap driver font script)
#
# QUADRIVO_FUZZ_JOBS sets the workers (default 2; the runs are shared among them),
# QUADRIVO_FUZZ_SECONDS bounds each target's time (default none), QUADRIVO_FUZZ_BUILD the build
# folder (default build-fuzz/). Each target starts from tests/fuzz/corpus/<target>/ in a work
# folder of the build, with tests/fuzz/<target>.dict when there is one. An input that crashes,
# leaks or hangs is written into tests/fuzz/corpus/<target>/ as found-*, where CTest's run of
# the corpus keeps it from then on: commit it together with the mend. At the end a line per
# target gives the executions, the time and the rate per worker.
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
source "$root/tools/dev/environment.sh"
ensure_packages "${QUADRIVO_PACKAGES[@]}" clang libclang-rt-14-dev
runs="${1:-10000000}"
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(piece bitmap driver font script)
jobs="${QUADRIVO_FUZZ_JOBS:-2}"
build="${QUADRIVO_FUZZ_BUILD:-$root/build-fuzz}"

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUADRIVO_SDL=OFF -DQUADRIVO_SANITIZE=ON -DQUADRIVO_LIBFUZZER=ON \
  "-DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link -fsanitize-coverage-ignorelist=$root/tests/fuzz/coverage_ignore.txt" >/dev/null
cmake --build "$build" -j "$jobs" --target "${targets[@]/%/_fuzzer}"

# The longest input worth mutating: the real files fit, and longer ones reach no new code.
max_len() {
  case "$1" in
    piece) echo 7000 ;;
    bitmap) echo 2048 ;;
    driver) echo 256 ;;
    font) echo 8192 ;;
    *) echo 4096 ;;
  esac
}

summary=()
for target in "${targets[@]}"; do
  fuzzer="$build/tests/$target"_fuzzer
  [ -x "$fuzzer" ] || fuzzer="$(find "$build" -name "${target}_fuzzer" -type f -perm -u+x | head -n 1)"
  work="$build/tests/fuzz/work/$target"
  mkdir -p "$work"
  cp -n "$root/tests/fuzz/corpus/$target/"* "$work/"
  options=(-runs=$((runs / jobs)) -jobs="$jobs" -workers="$jobs" -max_len="$(max_len "$target")"
           -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
           -artifact_prefix="$root/tests/fuzz/corpus/$target/found-")
  [ -f "$root/tests/fuzz/$target.dict" ] && options+=(-dict="$root/tests/fuzz/$target.dict")
  [ -n "${QUADRIVO_FUZZ_SECONDS:-}" ] && options+=(-max_total_time="$QUADRIVO_FUZZ_SECONDS")
  echo "== $target: $runs runs on $jobs workers"
  start=$(date +%s)
  (cd "$work" && rm -f fuzz-*.log && "$fuzzer" "${options[@]}" "$work" >/dev/null 2>&1) || true
  seconds=$(($(date +%s) - start))
  # Each worker's log ends with its count and its rate (the rate is its own: one core;
  # libFuzzer gives 0 for a run shorter than a second).
  done_runs=$(cat "$work"/fuzz-*.log | awk '/^stat::number_of_executed_units/ {n += $2} END {print n + 0}')
  rates=$(cat "$work"/fuzz-*.log |
    awk '/DONE/ {for (i = 1; i < NF; ++i) if ($i == "exec/s:") {printf "%s%s", sep, $(i + 1); sep = ", "}}')
  found=$(find "$root/tests/fuzz/corpus/$target" -name 'found-*' | wc -l)
  summary+=("$target: $done_runs executions in ${seconds} s; exec/s per worker: ${rates:-?}; inputs found: $found")
  grep -h -m 3 -E "ERROR|SUMMARY|runtime error" "$work"/fuzz-*.log || true
done
printf '%s\n' "${summary[@]}"
