#!/usr/bin/env bash
# The game in a real window on a virtual X server: the board as a player sees it, a click and a
# key arriving on the right squares, and Escape ending the game with its closing lines.
# Usage: window_test.sh DIST_DIR (the folder holding quadrivo and its data files).
# Exit code 77 (skipped) when the virtual X server or its tools are missing.
set -euo pipefail

dist=$(cd "$1" && pwd)
source "$(dirname "$0")/../../tools/dev/virtual_display.sh"
require_tools "xvfb, xdotool, imagemagick" Xvfb xdotool import /usr/bin/convert

start_scratch_run


start_virtual_display "$work" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"

cd "$dist"
# In a sanitizer build the X and D-Bus libraries' own allocations would count as our leaks;
# the in-process tests check ours on SDL's dummy driver.
export ASAN_OPTIONS="detect_leaks=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
./quadrivo >"$work/stdout" 2>"$work/stderr" &
game_pid=$!
timeout 20 xdotool search --sync --name '^Quadrivo$' >/dev/null || fail "no window named Quadrivo"

# The window and where the screen sits in it. Looked up again until the board shows: a
# renderer may replace the window it was first given.
locate_window() {
  window=$(xdotool search --onlyvisible --name '^Quadrivo$' | tail -n1)
  [ -n "$window" ] || return 0
  eval "$(xdotool getwindowgeometry --shell "$window")"  # WIDTH, HEIGHT, X, Y
  scale=$((WIDTH / 640 < HEIGHT / 480 ? WIDTH / 640 : HEIGHT / 480))
  [ "$scale" -ge 1 ] || fail "window of ${WIDTH}x${HEIGHT} is smaller than the screen"
  left=$((X + (WIDTH - 640 * scale) / 2))
  top=$((Y + (HEIGHT - 480 * scale) / 2))
}
window="" scale=1 left=0 top=0 X=0 Y=0 WIDTH=0 HEIGHT=0
locate_window

shot="$work/shot.png"
take_shot() { import -window root "$shot"; }
# The colour at screen pixel (x, y) of the game's 640 x 480 screen, as RRGGBB.
colour_at() {
  /usr/bin/convert "$shot" -format "%[hex:p{$((left + scale * $1 + scale / 2)),$((top + scale * $2 + scale / 2))}]" info:
}
# Square column c, row r has its top-left corner at (40c, 410 - 40r).
square_x() { echo $((40 * $1)); }
square_y() { echo $((410 - 40 * $1)); }

readonly light_blue=0000FF light_red=FF0000 light_green=00FF00

# Waits until the screen shows what is expected: "x y colour" triples.
expect_screen() {
  local what=$1
  shift
  for _ in $(seq 40); do
    [ -n "$relocate" ] && locate_window
    take_shot
    local ok=1 got=""
    local -a probe=("$@")
    for ((i = 0; i < ${#probe[@]}; i += 3)); do
      got=$(colour_at "${probe[i]}" "${probe[i + 1]}")
      [ "$got" = "${probe[i + 2]}" ] || { ok=0; break; }
    done
    [ "$ok" = 1 ] && return 0
    sleep 0.25
  done
  cp "$shot" "${TMPDIR:-/tmp}/quadrivo_window_test_failed.png"
  fail "$what: pixel ($((probe[i])), $((probe[i + 1]))) is $got, not ${probe[i + 2]} (screenshot kept in ${TMPDIR:-/tmp}/quadrivo_window_test_failed.png)"
}

# The starting board: a3 is a dark square and empty; the cursor frame sits on e2.
a3x=$(square_x 1) a3y=$(square_y 3) e2x=$(square_x 5) e2y=$(square_y 2) e3y=$(square_y 3)
relocate=1
expect_screen "starting board" $((a3x + 20)) $((a3y + 20)) $light_blue \
  $((e2x + 1)) $((e2y + 20)) $light_red $((e2x + 20)) $((e2y + 38)) $light_red

relocate=""
[ -n "$window" ] || fail "the window is not shown"

# A click on the pawn of e2 selects it: its square turns light green inside the frame.
xdotool mousemove --window "$window" $((left - X + scale * (e2x + 20))) $((top - Y + scale * (e2y + 20))) click 1
expect_screen "e2 selected by a click" $((e2x + 5)) $((e2y + 5)) $light_green $((e2x + 1)) $((e2y + 20)) $light_red

# Up moves the cursor frame to e3.
xdotool key --window "$window" Up
expect_screen "cursor moved up by a key" $((e2x + 1)) $((e3y + 20)) $light_red

xdotool key --window "$window" Escape
code=0
for _ in $(seq 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
wait "$game_pid" || code=$?
game_pid=""
[ "$code" = 0 ] || fail "exit code $code after Escape"
grep -q "^Quadrivo, ajedrez para dos jugadores" "$work/stdout" || fail "no closing lines on stdout"
grep -q "^Taller de Juegos Quadrivo" "$work/stdout" || fail "no closing lines on stdout"
echo "PASS: board, click, key and Escape in a ${WIDTH}x${HEIGHT} window at ${scale}x"
