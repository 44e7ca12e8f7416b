#!/usr/bin/env bash
# How often the game wakes while the pointer moves over its window on a virtual X server. First
# the moves go between two window pixels that are one screen pixel at the window's scale of 2, so
# that nothing is drawn: each move should wake the game once. A wait that wakes itself a second
# time for every event (SDL's own, which sends its window a message through a second
# connection) makes two. Then the moves draw the pointer, faster than the display refreshes.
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

# Moves INTERVAL seconds apart, alternately between window pixels X0 and X1 of a row on the
# board, in one xdotool run; prints the main thread's wake-ups meanwhile.
count_wakeups() {
  local moves=$1 interval=$2 x0=$3 x1=$4 chain=() i before after
  for i in $(seq "$moves"); do
    if ((i % 2)); then chain+=(mousemove --window "$window" "$x1" 400 sleep "$interval")
    else chain+=(mousemove --window "$window" "$x0" 400 sleep "$interval"); fi
  done
  xdotool mousemove --window "$window" "$x0" 400
  sleep 1
  before=$(wakeups)
  xdotool "${chain[@]}"
  sleep 0.3
  after=$(wakeups)
  echo $((after - before))
}

moves=100
count=$(count_wakeups "$moves" 0.02 300 301)
echo "$moves pointer moves within one screen pixel: $count wake-ups of the game's main thread"
[ "$count" -ge $((moves / 2)) ] || fail "$count wake-ups for $moves moves: the moves did not arrive"
[ "$count" -le $((moves * 3 / 2)) ] || fail "$count wake-ups for $moves moves (at most $((moves * 3 / 2)))"
echo "PASS: one wake-up a pointer move"

# Moves 10 ms apart that each draw the pointer elsewhere, faster than the display refreshes:
# still one wake-up a move. A picture that waits for the X server's reply (as SDL's window
# surface does) makes about one and a half a move, one that waits for its refresh with a
# wake-up of its own about two. The moves are at the screen's right edge, which cuts the
# pointer, so that the game composes it (elsewhere on the board the X server's cursor shows it
# and nothing is drawn).
count=$(count_wakeups "$moves" 0.01 1264 1274)
echo "$moves pointer moves 10 ms apart, drawn: $count wake-ups of the game's main thread"
[ "$count" -ge $((moves / 2)) ] || fail "$count wake-ups for $moves moves: the moves did not arrive"
[ "$count" -le $((moves * 3 / 2)) ] || fail "$count wake-ups for $moves drawn moves (at most $((moves * 3 / 2)))"
echo "PASS: one wake-up a pointer move that draws"
