#!/usr/bin/env bash
# Measures what the game costs while nobody plays: it starts the game on a virtual X server,
# lets it settle, and reads the process's processor time (user + system, all threads) from
# /proc over the measuring time, three times: with the pointer resting on the board; resting
# on the toolbar beside its buttons (the toolbar's timer-tick routine then runs 18 times a
# second); and resting on a button, whose tip then shows. Then it ends the game with Escape.
# The target is under 2 % of one core in every case.
# Usage: tools/measuring/measure_idle.sh [DIST_DIR [SECONDS]]   (default: build/dist, 10 s)
set -euo pipefail

here=$(cd "$(dirname "$0")/../.." && pwd)
dist=$(cd "${1:-$here/build/dist}" && pwd)
seconds=${2:-10}
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "measure_idle: $tool is not installed" >&2; exit 2; }
done
[ -x "$dist/quadrivo" ] || { echo "measure_idle: no quadrivo in $dist" >&2; exit 2; }

source "$here/tools/dev/virtual_display.sh"
start_scratch_run

start_virtual_display "$work" || { echo "measure_idle: Xvfb did not start" >&2; exit 2; }

cd "$dist"
./quadrivo >/dev/null 2>&1 &
game_pid=$!
timeout 20 xdotool search --sync --name '^Quadrivo$' >/dev/null
sleep 1  # a renderer may replace the window it was first given: take the one shown now
window=$(xdotool search --onlyvisible --name '^Quadrivo$' | tail -n1)
eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
scale=$((WIDTH / 640 < HEIGHT / 480 ? WIDTH / 640 : HEIGHT / 480))
left=$(((WIDTH - 640 * scale) / 2)) top=$(((HEIGHT - 480 * scale) / 2))

ticks_per_second=$(getconf CLK_TCK)
# User and system time of the process in clock ticks (fields 14 and 15, counted after the
# command name, which may hold blanks).
cpu_ticks() {
  local stat
  stat=$(cat "/proc/$game_pid/stat")
  stat=${stat##*) }
  # shellcheck disable=SC2086
  set -- $stat
  echo $((${12} + ${13}))
}

# Puts the pointer on screen pixel (x, y) of the game, waits 2 s, measures, prints.
measure() {
  local what=$1 x=$2 y=$3
  xdotool mousemove --window "$window" $((left + scale * x)) $((top + scale * y))
  sleep 2
  local before after
  before=$(cpu_ticks)
  sleep "$seconds"
  after=$(cpu_ticks)
  awk -v t=$((after - before)) -v hz="$ticks_per_second" -v s="$seconds" -v what="$what" \
    'BEGIN { printf "%-28s %5.2f %% of one core over %d s\n", what ":", 100 * t / hz / s, s }'
}

measure "pointer on the board" 200 250
measure "pointer on the toolbar" 115 35
measure "pointer on a button's tip" 20 30

xdotool key --window "$window" Escape
for _ in $(seq 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
code=0
wait "$game_pid" || code=$?
game_pid=""
echo "the game ended with exit code $code"
