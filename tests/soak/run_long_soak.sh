#!/usr/bin/env bash
# A long soak: random games of the real program under AddressSanitizer and
# UndefinedBehaviorSanitizer, every input checked, for a given time.
#
#   tests/soak/run_long_soak.sh [MINUTES] [SEED]      (default 30 minutes, a seed from the clock)
#
# Builds the sanitized soak in build-soak/ (QUADRIVO_SOAK_BUILD overrides the folder) and the
# data files in build/ (the default preset's folder), then plays. On a fault it prints what
# differed, the last inputs and the command that plays the failing run again, and leaves the
# screen in soak-failure.png in the current directory; the exit code is then 1.
set -euo pipefail

minutes="${1:-30}"
seed="${2:-$(date +%s)}"
root="$(cd "$(dirname "$0")/../.." && pwd)"
soak_build="${QUADRIVO_SOAK_BUILD:-$root/build-soak}"

cd "$root"
cmake --preset default >/dev/null
cmake --build "$root/build" --target quadrivo_library_files quadrivo_pictures -j "$(nproc)"
cmake -DSOURCE_DIR="$root" -DBUILD_DIR="$soak_build" -P "$root/tests/soak/sanitizer_build.cmake"

exec "$soak_build/tests/quadrivo_soak" --seconds "$((minutes * 60))" --seed "$seed" --dir "$root/build/dist"
