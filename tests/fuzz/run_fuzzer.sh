#!/usr/bin/env bash
# Fuzzes the picture loaders (bitmap files and the piece file) with libFuzzer and
# AddressSanitizer for a bounded time.
#
#   tests/fuzz/run_fuzzer.sh [SECONDS]      (default 60)
#
# Builds the program with clang in build-fuzz/ (QUADRIVO_FUZZ_BUILD overrides the folder),
# starts from the seed corpus that the build writes and from tests/fuzz/corpus/, and writes
# any crash, leak or time-out input into tests/fuzz/corpus/, where CTest's fuzz driver runs
# it from then on. Commit such a file together with the fix.
set -euo pipefail

seconds="${1:-60}"
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${QUADRIVO_FUZZ_BUILD:-$root/build-fuzz}"

CC=clang CXX=clang++ cmake -S "$root" -B "$build" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUADRIVO_SDL=OFF -DQUADRIVO_SANITIZE=ON -DQUADRIVO_LIBFUZZER=ON \
  -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null
cmake --build "$build" --target bitmap_fuzzer quadrivo_fuzz_seeds -j "$(nproc)"

# libFuzzer adds what it finds to the first folder: keep that one out of the source tree.
work="$build/tests/fuzz/work"
mkdir -p "$work"
cp -n "$build/tests/fuzz/seeds/"* "$work/"

fuzzer="$(find "$build" -name bitmap_fuzzer -type f -perm -u+x | head -n 1)"
exec "$fuzzer" "$work" "$root/tests/fuzz/corpus" \
  -max_total_time="$seconds" -max_len=16384 -timeout=30 -rss_limit_mb=4096 \
  -artifact_prefix="$root/tests/fuzz/corpus/" -print_final_stats=1
