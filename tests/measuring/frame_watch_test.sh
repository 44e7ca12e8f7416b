#!/usr/bin/env bash
# The figures' X probe watching a program whose first top-level windows it cannot watch (an
# InputOnly window, a window gone at once): it skips them and reports the ordinary window's
# map, drawing and first paint (its square, not the X server's fill of its background), exit
# code 0.
# Usage: frame_watch_test.sh FRAME_WATCH FIXTURE. Exit code 77 (skipped) without Xvfb.
set -euo pipefail

frame_watch=$1 fixture=$2
source "$(dirname "$0")/../../tools/dev/virtual_display.sh"
require_tools "xvfb" Xvfb

start_scratch_run
fail() {
  echo "FAIL: $*"
  sed 's/^/  probe: /' "$work/report" 2>/dev/null || true
  exit 1
}
start_virtual_display "$work" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"

code=0
"$frame_watch" launch 1500 "$fixture" >"$work/report" 2>"$work/errors" || code=$?
game_pid=$(awk '$1 == "pid" { print $2 }' "$work/report")
[ "$code" = 0 ] || fail "the probe ended with exit code $code: $(cat "$work/errors")"
grep -q '^map ' "$work/report" || fail "no map reported"
grep -q '^damage .* 8 8 16 16$' "$work/report" || fail "the window's drawing not reported"
# The program's own paint is the square, not the X server's fill of the new window.
awk '$1 == "damage" && $6 == 16 { drawn = 1 } $1 == "paint" { exit !drawn } END { if (!drawn) exit 1 }' \
  "$work/report" || fail "the first paint is not the window's drawing"
grep -q '^paint ' "$work/report" || fail "no first paint reported"
echo "PASS: windows that cannot be watched skipped, the drawing and the first paint reported"
