#!/usr/bin/env bash
# The whole-program figures, the game beside XBoard (Debian's, two humans at one board) in the
# same run: installs what they need, builds the measuring build (build-bench: Release,
# -DQUADRIVO_BENCH=ON, whose game writes the present trace), then runs
# figures/run_figures.py (the measurements, into a JSON file) and figures/summarize_figures.py
# (the tables with the ratios).
# Usage: tools/measuring/measure_figures.sh [SESSIONS [STARTS]]   (default 3 sessions, 10 starts
#   of each program); QUADRIVO_IDLE_SECONDS (default 5) sets the idle measurements' length,
#   QUADRIVO_PAIRS (default 6) the pairs of pointer-motion measurements;
#   QUADRIVO_FIGURES=FILE keeps the measurements; QUADRIVO_COMPARE=DIST_DIR adds another build's
#   game (its build/dist) to the pointer's paired moves.
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/dev/environment.sh

build=build-bench
ensure_packages "${QUADRIVO_PACKAGES[@]}" "${QUADRIVO_TEST_PACKAGES[@]}" libbenchmark-dev \
  libx11-dev libxdamage-dev libxtst-dev xboard python3
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUADRIVO_BENCH=ON -DQUADRIVO_SDL=ON >/dev/null
cmake --build "$build" -j "$(build_jobs)" --target quadrivo quadrivo-headless quadrivo-run-timer \
  quadrivo-bare-window quadrivo-frame-watch quadrivo_pictures quadrivo_library_files >/dev/null

results=${QUADRIVO_FIGURES:-$(mktemp --suffix=.json)}
python3 tools/measuring/figures/run_figures.py "$build" "$results" --runs "${1:-3}" \
  --starts "${2:-10}" --idle "${QUADRIVO_IDLE_SECONDS:-5}" --pairs "${QUADRIVO_PAIRS:-6}" \
  ${QUADRIVO_COMPARE:+--compare "$QUADRIVO_COMPARE"}
python3 tools/measuring/figures/summarize_figures.py "$results"
