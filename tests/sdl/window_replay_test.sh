#!/usr/bin/env bash
# Sessions played in the real window with random input (clicks, keys, tips, the about box,
# promotions, take-backs, new games, a resize, Alt+Enter) while the window records them; each
# recording replayed by quadrivo-headless ends with the window's last picture (read back from
# the X server and scaled back by the window's whole-number scale) pixel for pixel, the same
# tone log and the same exit code.
# Usage: window_replay_test.sh DIST_DIR CLOSE_REQUEST SEED... (one session a seed;
# QUADRIVO_REPLAY_SECONDS of random input each, 6 by default). QUADRIVO_POINTER_SHOT names
# the tool that reads the screen with the X server's cursor over it (pointer_shot), which the
# picture needs where that cursor shows the game's pointer; without it import reads the window.
# Exit code 77 (skipped) when the virtual X server or its tools are missing.
set -euo pipefail

dist=$(cd "$1" && pwd)
close_request=$2
shift 2
source "$(dirname "$0")/../../tools/dev/virtual_display.sh"
source "$(dirname "$0")/board_clicks.sh"
require_tools "xvfb, xdotool, imagemagick" Xvfb xdotool import identify /usr/bin/convert \
  /usr/bin/compare
readonly seconds=${QUADRIVO_REPLAY_SECONDS:-6}

start_scratch_run
# A failed session's recording, tone logs and pictures are kept for whoever looks into it.
fail() {
  local kept=/tmp/quadrivo-replay-$seed f
  for f in "$work/$seed".* "$work"/{last,window,replayed}.png "$work"/{stderr,replay-stderr}; do
    [ -e "$f" ] && cp "$f" "$kept-${f##*/}"
  done
  echo "FAIL (seed $seed): $* (what the session left: $kept-*)"
  exit 1
}
export SDL_AUDIODRIVER=dummy DBUS_SESSION_BUS_ADDRESS=disabled: \
  ASAN_OPTIONS="detect_leaks=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
start_virtual_display "$work" || { seed=-; fail "Xvfb did not start: $(cat "$work/xvfb.log")"; }

# Starts the game recording into $work/$seed.*; its pid in game_pid.
start_game() {
  rm -f "$work/code"
  (
    cd "$dist"
    code=0
    env --default-signal=HUP,INT,TERM ./quadrivo --record "$work/$seed.txt" \
      --tones "$work/$seed.window-tones" </dev/null >"$work/stdout" 2>"$work/stderr" &
    echo $! >"$work/pid"
    wait $! || code=$?
    echo "$code" >"$work/code"
  ) &
  for _ in $(seq 200); do [ -s "$work/pid" ] && break; sleep 0.01; done
  game_pid=$(cat "$work/pid")
  rm -f "$work/pid"
  timeout 20 xdotool search --sync --onlyvisible --pid "$game_pid" --name '^Quadrivo$' \
    >/dev/null || fail "no window"
  window=$(xdotool search --onlyvisible --pid "$game_pid" --name '^Quadrivo$' | tail -n1)
}

# Where the screen sits in the window now (it may have been resized or made full screen).
locate_screen() {
  eval "$(xdotool getwindowgeometry --shell "$window")"  # WIDTH, HEIGHT, X, Y
  scale=$((WIDTH / 640 < HEIGHT / 480 ? WIDTH / 640 : HEIGHT / 480))
  left=$(((WIDTH - 640 * scale) / 2))
  top=$(((HEIGHT - 480 * scale) / 2))
}
point() {  # screen pixel (x, y)
  locate_screen
  xdotool mousemove --window "$window" $((left + scale * $1)) $((top + scale * $2))
}
pause() { sleep "0.$(printf '%03d' $((RANDOM % ${1:-300})))"; }
readonly keys=(Up Down Left Right Return Return ctrl+z ctrl+n F1 space KP_Home KP_Prior KP_End
  KP_Next BackSpace)
readonly toolbar_x=(26 49 72 95)  # new game, take back, about, quit (the quit button is not clicked)

# Within the X screen (1280 x 1024, the window 32 rows down), which import reads no further.
resize() { xdotool windowsize "$window" $((640 + RANDOM % 641)) $((480 + RANDOM % 481)); }

random_action() {
  case $((RANDOM % 20)) in
    0 | 1 | 2 | 3 | 4) click_square $((RANDOM % 8 + 1)) $((RANDOM % 8 + 1)) ;;
    5 | 6 | 7 | 8) xdotool key --window "$window" "${keys[RANDOM % ${#keys[@]}]}" ;;
    9 | 10) point "${toolbar_x[RANDOM % 4]}" 34 && pause 900 ;;        # a tip, perhaps
    11) point "${toolbar_x[RANDOM % 3]}" 34 && sleep 0.05 && xdotool click 1 ;;
    12) point $((RANDOM % 640)) $((RANDOM % 480)) && xdotool click 3 ;; # the right button
    13) [ "$full" = 0 ] && resize ;;
    14) xdotool key --window "$window" alt+Return && full=$((1 - full)) toggled=1 ;;
    15) xdotool mousedown 1 && pause && xdotool mouseup 1 ;;
    *) for _ in 1 2 3; do point $((RANDOM % 640)) $((RANDOM % 480)); pause 60; done ;;
  esac
  pause
}

# The window's picture at the screen's own size, in $1: the window as a person sees it (the
# X server's cursor over it, when the tool to read it is given), its letterbox cut off and
# every scale-th pixel kept.
capture() {
  if [ -n "${QUADRIVO_POINTER_SHOT:-}" ]; then
    "$QUADRIVO_POINTER_SHOT" "$work/screen.ppm" || return 1
    local WIDTH HEIGHT X Y SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$window")"
    /usr/bin/convert "$work/screen.ppm" -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage "$work/window.png"
  else
    import -window "$window" "$work/window.png" 2>/dev/null || return 1
  fi
  local width height s
  read -r width height < <(identify -format '%w %h' "$work/window.png")
  s=$((width / 640 < height / 480 ? width / 640 : height / 480))
  /usr/bin/convert "$work/window.png" \
    -crop "$((640 * s))x$((480 * s))+$(((width - 640 * s) / 2))+$(((height - 480 * s) / 2))" \
    +repage -sample 640x480 "$1"
}
differing() { /usr/bin/compare -metric AE "$1" "$2" null: 2>&1 || true; }

# Brings the game to rest (no tip to come, the about box closed) and reads its last picture.
settle_and_capture() {
  # Full screen without a window manager leaves the window its size, and SDL keeps the
  # screen's size for it after full screen too, until the window is resized: the picture drawn
  # for that size falls partly outside the window. The last picture is taken in a window of
  # a size SDL has been told.
  [ "$full" = 0 ] || xdotool key --window "$window" alt+Return
  [ "$toggled" = 0 ] || { sleep 0.3 && resize; }
  point 200 250
  for _ in $(seq 10); do
    sleep 1.2
    capture "$work/last.png" && sleep 0.4 && capture "$work/again.png" || continue
    [ "$(differing "$work/last.png" "$work/again.png")" = 0 ] && return 0
    xdotool key --window "$window" Left  # the about box types on until a key closes it
  done
  fail "the window's picture never came to rest"
}

# Ends the session by the window's close, a signal or the game's own Esc; its exit code.
end_session() {
  case $((seed % 3)) in
    0) "$close_request" "$window" ;;
    1) kill -TERM "$game_pid" ;;
    2) xdotool key --window "$window" Escape ;;
  esac
  for _ in $(seq 300); do [ -s "$work/code" ] && break; sleep 0.01; done
  # Esc may have been taken by a dialog: the window's close ends it then.
  [ -s "$work/code" ] || { "$close_request" "$window"; sleep 1; }
  [ -s "$work/code" ] || fail "the game did not end"
  game_pid=""
  window_code=$(cat "$work/code")
}

replay() {
  local recording=$work/$seed.txt ending
  # The shot goes just before the line that ended the session.
  ending=$(grep -n -E '^(close|down Esc)$' "$recording" | tail -n1 | cut -d: -f1)
  [ -n "$ending" ] || fail "the recording has no ending line: $(tail -n3 "$recording")"
  sed "${ending}i shot $work/replayed.png" "$recording" >"$work/with-shot.txt"
  replay_code=0
  "$dist/quadrivo-headless" --dir "$dist" --tones "$work/$seed.replay-tones" \
    "$work/with-shot.txt" >/dev/null 2>"$work/replay-stderr" || replay_code=$?
}

total_lines=0
for seed in "$@"; do
  RANDOM=$seed
  full=0 toggled=0
  start_game
  [ $((seed % 4)) = 0 ] && walk_to_promotion 0.2
  stop=$((SECONDS + seconds))
  while [ $SECONDS -lt $stop ]; do random_action; done
  settle_and_capture
  end_session
  replay
  [ "$replay_code" = "$window_code" ] ||
    fail "exit code $replay_code replayed, $window_code in the window ($(cat "$work/replay-stderr"))"
  cmp -s "$work/$seed.window-tones" "$work/$seed.replay-tones" ||
    fail "the tone logs differ: $(diff "$work/$seed.window-tones" "$work/$seed.replay-tones" | head -5)"
  pixels=$(differing "$work/last.png" "$work/replayed.png")
  [ "$pixels" = 0 ] || fail "$pixels pixels differ"
  lines=$(wc -l <"$work/$seed.txt")
  echo "ok: seed $seed: exit code $window_code, $(wc -l <"$work/$seed.window-tones") tones," \
    "the last picture the same; $lines lines, $(wc -c <"$work/$seed.txt") bytes"
  rm -f "$work/$seed".*
done
