#!/usr/bin/env bash
# The game in its window ended from outside, in every state it can be in: the window closed as a
# window manager closes it, SIGTERM, SIGINT and SIGHUP each end it as the break key does ("^C",
# exit code 255) within 100 ms; the X server killed under it ends it within 1 s with one line
# on standard error and a non-zero exit code; standard input that never ends a line does not
# hold the driver prompt. The times are the game's own: what the game and this test's clock
# spent waiting for a processor (a machine busy with other work) is taken off the time seen.
# Usage: window_end_test.sh DIST_DIR CLOSE_REQUEST EXIT_CLOCK (the tools sending the window
# manager's close and noting the game's end).
# Exit code 77 (skipped) when the virtual X server or its tools are missing.
set -euo pipefail

dist=$(cd "$1" && pwd)
close_request=$2
exit_clock=$3
source "$(dirname "$0")/../../tools/dev/virtual_display.sh"
source "$(dirname "$0")/board_clicks.sh"
require_tools "xvfb, xdotool" Xvfb xdotool

readonly close_limit_ms=100 display_lost_limit_ms=1000
readonly display_lost="quadrivo: the connection to the display was lost"
work=$(mktemp -d)
xvfb_pid="" game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill -KILL "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  exec 7>&- 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

case_name="" failures=0
# A fault of the set-up stops the test; a case that ends wrongly is counted and the next runs.
fail() {
  echo "FAIL ($case_name): $*"
  for f in stdout stderr; do [ -s "$work/$f" ] && { echo "--- game $f:"; cat "$work/$f"; }; done
  exit 1
}
wrong() {
  echo "FAIL ($case_name): $*"
  failures=$((failures + 1))
  if [ -n "$game_pid" ]; then
    kill -KILL "$game_pid" 2>/dev/null || true
    for _ in $(seq 100); do [ -s "$work/code" ] && break; sleep 0.01; done
  fi
  game_pid=""
}

export SDL_AUDIODRIVER=dummy ASAN_OPTIONS="detect_leaks=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"

# A folder of the data files without the driver, for the driver prompt.
mkdir "$work/nodriver"
for f in "$dist"/*; do
  name=$(basename "$f")
  case "$name" in EGAVGA.BGI | quadrivo | quadrivo-headless) ;; *) [ -f "$f" ] && cp "$f" "$work/nodriver/" ;; esac
done

# The clock in microseconds into the variable named $1, without starting a process.
stamp() {
  printf -v "$1" '%s' "${EPOCHREALTIME/./}"
}

# Starts the game in folder $1 with standard input from $2; its pid in game_pid. The exit clock
# notes the moment it ends, and a subshell its exit code.
start_game() {
  rm -f "$work/end" "$work/code" "$work/stdout" "$work/stderr"
  (
    cd "$1"
    # A shell without job control would start it ignoring SIGINT, which the game keeps ignored.
    code=0
    "$exit_clock" "$work/pid" "$work/end" env --default-signal=HUP,INT,TERM "$dist/quadrivo" \
      <"$2" >"$work/stdout" 2>"$work/stderr" || code=$?
    echo "$code" >"$work/code"
  ) &
  for _ in $(seq 200); do [ -s "$work/pid" ] && break; sleep 0.01; done
  game_pid=$(cat "$work/pid")
  rm -f "$work/pid"
}

# The nanoseconds the game's main thread has waited for a processor so far, into `waited`.
note_waits() {
  local running
  read -r running waited _ <"/proc/$game_pid/schedstat"
}

# The request ($1: close, or a signal's name) sent to the game; `since` is when it left.
request() {
  note_waits
  case $1 in
    close) since=$("$close_request" "$window") ;;
    *)
      stamp since
      kill -s "$1" "$game_pid"
      ;;
  esac
}

# Waits up to $1 ms (and 2 s more) for the game to end; sets `took` to the milliseconds it took
# after `since`, without the game's and the exit clock's waits for a processor meanwhile
# (`queued`), and `seen` to the time as the clock saw it.
ended_after() {
  local limit=$(($1 + 2000)) ended game_waited clock_waited
  for _ in $(seq $((limit / 5))); do [ -s "$work/code" ] && break; sleep 0.005; done
  [ -s "$work/code" ] || { wrong "still running $limit ms later"; return 1; }
  game_pid=""
  read -r ended game_waited clock_waited <"$work/end"
  seen=$(((ended - since) / 1000))
  queued=$(((game_waited - waited + clock_waited) / 1000000))
  took=$((seen - queued))
}

# The window and where the screen sits in it.
locate_window() {
  timeout 20 xdotool search --sync --onlyvisible --name '^Quadrivo$' >/dev/null ||
    fail "no window named Quadrivo"
  window=$(xdotool search --onlyvisible --name '^Quadrivo$' | tail -n1)
  eval "$(xdotool getwindowgeometry --shell "$window")"  # WIDTH, HEIGHT, X, Y
  scale=$((WIDTH / 640 < HEIGHT / 480 ? WIDTH / 640 : HEIGHT / 480))
  left=$(((WIDTH - 640 * scale) / 2))
  top=$(((HEIGHT - 480 * scale) / 2))
}
# The pointer to screen pixel (x, y) of the game's 640 x 480 screen.
point() { xdotool mousemove --window "$window" $((left + scale * $1)) $((top + scale * $2)); }

# Brings the game into a state: the board, a tip shown, a toolbar button held, the about box,
# the promotion dialog.
enter_state() {
  case $1 in
    board) point 200 200 ;;
    tip) point 20 34 && sleep 0.6 ;;
    held) point 20 34 && sleep 0.1 && xdotool mousedown 1 ;;
    about) point 200 200 && sleep 0.1 && xdotool key --window "$window" F1 ;;
    promotion) walk_to_promotion 0.3 ;;
  esac
  sleep 0.4
}

expect_break_end() {
  ended_after $close_limit_ms || return 0
  [ "$(cat "$work/code")" = 255 ] || { wrong "exit code $(cat "$work/code"), not 255"; return 0; }
  tail -c 3 "$work/stdout" | cmp -s - <(printf '^C\n') || { wrong "the output does not end in ^C"; return 0; }
  [ "$took" -le $close_limit_ms ] ||
    { wrong "ended $took ms after the request ($seen ms, $queued ms waiting for a processor)"; return 0; }
  echo "ok: $case_name: ^C, 255 in $took ms ($seen ms, $queued ms waiting for a processor)"
}

start_virtual_display "$work" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
for state in board tip held about promotion; do
  for how in close TERM INT HUP; do
    case_name="$state, $how"
    start_game "$dist" /dev/null
    locate_window
    enter_state "$state"
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended before the request"
    request "$how"
    expect_break_end
  done
done

# The driver prompt, with a standard input that stays open and sends nothing.
mkfifo "$work/input"
exec 7<>"$work/input"
for how in TERM INT HUP; do
  case_name="driver prompt, $how"
  start_game "$work/nodriver" "$work/input"
  for _ in $(seq 200); do grep -q "Directorio" "$work/stdout" 2>/dev/null && break; sleep 0.02; done
  grep -q "Directorio" "$work/stdout" || fail "no driver prompt"
  sleep 0.2
  request "$how"
  expect_break_end
done
exec 7>&-

# A standard input of zeros, which never ends a line: the prompt takes it as the end of input.
case_name="driver prompt, zeros"
start_game "$work/nodriver" /dev/zero
stamp since
waited=0
if ended_after 2000; then
  if [ "$(cat "$work/code")" = 255 ]; then
    echo "ok: $case_name: ^C, 255 in $took ms"
  else
    wrong "exit code $(cat "$work/code"), not 255"
  fi
fi

# The X server killed under the game.
for state in board tip about; do
  case_name="X server killed, $state"
  [ -n "$xvfb_pid" ] || start_virtual_display "$work" || fail "Xvfb did not start"
  start_game "$dist" /dev/null
  locate_window
  enter_state "$state"
  note_waits
  stamp since
  kill -KILL "$xvfb_pid"
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=""
  ended_after $display_lost_limit_ms || continue
  code=$(cat "$work/code")
  if [ "$code" = 0 ]; then
    wrong "exit code 0"
  elif [ "$(cat "$work/stderr")" != "$display_lost" ]; then
    wrong "standard error is not the one line"
  elif [ "$took" -gt $display_lost_limit_ms ]; then
    wrong "ended $took ms after the server ($seen ms, $queued ms waiting for a processor)"
  else
    echo "ok: $case_name: exit code $code in $took ms ($seen ms, $queued ms waiting for a processor)"
  fi
done
[ "$failures" = 0 ] || { echo "FAIL: $failures cases"; exit 1; }
echo "PASS: every way of ending from outside, in every state"
