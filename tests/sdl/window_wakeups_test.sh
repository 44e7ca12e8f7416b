#!/usr/bin/env bash
# How often the game wakes while the pointer moves over its window on a virtual X server. The
# moves go between two window pixels that are one screen pixel at the window's scale of 2, so
# that nothing is drawn: each move should wake the game once. A wait that wakes itself a second
# time for every event (SDL's own, which sends its window a message through a second
# connection) makes two.
# Usage: window_wakeups_test.sh DIST_DIR. Exit code 77 (skipped) without the virtual X server.
set -euo pipefail

dist=$(cd "$1" && pwd)
source "$(dirname "$0")/../../tools/dev/virtual_display.sh"
require_tools "xvfb, xdotool" Xvfb xdotool

start_scratch_run
fail() {
  echo "FAIL: $*"
  exit 1
}
start_virtual_display "$work" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"

cd "$dist"
export ASAN_OPTIONS="detect_leaks=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
./quadrivo >/dev/null 2>"$work/stderr" &
game_pid=$!
timeout 20 xdotool search --sync --onlyvisible --name '^Quadrivo$' >/dev/null ||
  fail "no window named Quadrivo"
window=$(xdotool search --onlyvisible --name '^Quadrivo$' | tail -n1)
eval "$(xdotool getwindowgeometry --shell "$window")"  # WIDTH, HEIGHT
[ "$WIDTH" = 1280 ] || fail "the window is $WIDTH pixels wide, not 1280 (the scale of 2)"

# The main thread's voluntary context switches: each is a wait that blocked.
wakeups() { awk '/^voluntary_ctxt_switches/ { print $2 }' "/proc/$game_pid/task/$game_pid/status"; }

# Moves 20 ms apart between window pixels 300 and 301 of a row on the board, in one xdotool run.
moves=100
chain=()
for i in $(seq "$moves"); do
  chain+=(mousemove --window "$window" $((300 + i % 2)) 400 sleep 0.02)
done
xdotool mousemove --window "$window" 300 400
sleep 1
before=$(wakeups)
xdotool "${chain[@]}"
sleep 0.3
after=$(wakeups)
count=$((after - before))
echo "$moves pointer moves within one screen pixel: $count wake-ups of the game's main thread"
[ "$count" -ge $((moves / 2)) ] || fail "$count wake-ups for $moves moves: the moves did not arrive"
[ "$count" -le $((moves * 3 / 2)) ] || fail "$count wake-ups for $moves moves (at most $((moves * 3 / 2)))"
echo "PASS: one wake-up a pointer move"
