#!/usr/bin/env bash
# The game's pointer in the real window as a person sees it, against the headless tool's
# screen after the same input: the window's pixels with the X server's cursor laid over them
# (pointer_shot) must be the tool's screenshot at the window's scale, pixel for pixel. The
# pointer on the board (on the corner of its pixel's block and inside it: the X server's
# cursor may draw it), cut by the screen's right edge, and held by the about box's range (the
# game composes it; only around the pointer there, as the box's text comes in time).
# Usage: window_pointer_test.sh DIST_DIR POINTER_SHOT. Exit code 77 (skipped) without Xvfb,
# xdotool or ImageMagick.
set -euo pipefail

dist=$(cd "$1" && pwd)
pointer_shot=$2
source "$(dirname "$0")/../../tools/dev/virtual_display.sh"
require_tools "xvfb, xdotool, imagemagick" Xvfb xdotool /usr/bin/convert /usr/bin/compare

start_scratch_run
start_virtual_display "$work" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"

cd "$dist"
export SDL_AUDIODRIVER=dummy ASAN_OPTIONS="detect_leaks=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
./quadrivo >"$work/stdout" 2>"$work/stderr" &
game_pid=$!
timeout 20 xdotool search --sync --onlyvisible --name '^Quadrivo$' >/dev/null ||
  fail "no window named Quadrivo"
window=$(xdotool search --onlyvisible --name '^Quadrivo$' | tail -n1)
eval "$(xdotool getwindowgeometry --shell "$window")"  # WIDTH, HEIGHT, X, Y
scale=$((WIDTH / 640 < HEIGHT / 480 ? WIDTH / 640 : HEIGHT / 480))
left=$(((WIDTH - 640 * scale) / 2))
top=$(((HEIGHT - 480 * scale) / 2))
[ "$scale" -ge 2 ] || fail "the window is at scale $scale: a pixel's block needs 2 or more"
sleep 1

# The headless tool's screen after the keys ($3, words) and a move to screen pixel ($1, $2),
# at the window's scale, into $4.
expected() {
  local script="$work/script.txt" key
  echo "wait 1000" >"$script"
  for key in $3; do echo "key $key" >>"$script"; done
  printf 'wait 300\nmove %d %d\nwait 500\nshot %s/tool.png\nclose\n' "$1" "$2" "$work" >>"$script"
  ./quadrivo-headless "$script" >/dev/null || true
  /usr/bin/convert "$work/tool.png" -scale "$((scale * 100))%" "$4"
}

# The window's screen as seen, the pointer moved to window pixel ($2, $3) of the screen,
# against the tool's after the keys ($4) and the move to the screen pixel it falls in; only
# the screen's area $5 (W H X Y, screen pixels) when given.
check() {
  local what=$1 wx=$2 wy=$3 keys=${4:-} area=${5:-640 480 0 0}
  local -a a=($area)
  local crop="$((a[0] * scale))x$((a[1] * scale))"
  xdotool mousemove --window "$window" $((left + wx)) $((top + wy))
  sleep 0.5
  "$pointer_shot" "$work/seen.ppm" || fail "$what: no picture of the screen"
  /usr/bin/convert "$work/seen.ppm" -crop "$crop+$((X + left + a[2] * scale))+$((Y + top + a[3] * scale))" \
    +repage "$work/seen.png"
  expected $((wx / scale)) $((wy / scale)) "$keys" "$work/want_screen.png"
  /usr/bin/convert "$work/want_screen.png" -crop "$crop+$((a[2] * scale))+$((a[3] * scale))" +repage \
    "$work/want.png"
  local differ
  differ=$(/usr/bin/compare -metric AE "$work/seen.png" "$work/want.png" "$work/diff.png" 2>&1 || true)
  if [ "$differ" != 0 ]; then
    cp "$work/seen.png" "${TMPDIR:-/tmp}/quadrivo_pointer_seen.png"
    cp "$work/want.png" "${TMPDIR:-/tmp}/quadrivo_pointer_wanted.png"
    fail "$what: $differ pixels differ from the tool's (kept in ${TMPDIR:-/tmp}/quadrivo_pointer_*.png)"
  fi
  echo "ok: $what"
}

check "the board, the pointer on its block's corner" $((200 * scale)) $((200 * scale))
check "the board, the pointer inside its block" $((200 * scale + scale - 1)) $((201 * scale + 1))
check "the pointer cut by the screen's right edge" $((632 * scale + 1)) $((300 * scale))
xdotool key --window "$window" F1
# The box holds the pointer within (220, 133) to (420, 353).
check "the about box, the pointer held by its range" $((8 * scale + 1)) $((470 * scale)) F1 \
  "40 36 204 337"
echo "PASS: the pointer as the tool shows it, drawn by the X server or composed"
