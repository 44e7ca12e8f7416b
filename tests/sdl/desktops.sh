# The desktops the window's desktop test runs the game on: a virtual X server at a given size
# and depth, with or without a window manager (openbox), and a Wayland compositor (weston, its
# X11 back end nested in the virtual X server) with and without XWayland. Sourced after
# tools/dev/virtual_display.sh, with work set (start_scratch_run); the helpers' processes end
# with the scratch run.

helper_pids=()
end_desktops() {
  local pid
  # A game that failed a case may not answer a termination request.
  [ -n "${game_pid:-}" ] && kill -KILL "$game_pid" 2>/dev/null || true
  for pid in "${helper_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  end_scratch_run
}
trap end_desktops EXIT

# A window manager on $DISPLAY, once it manages the screen.
start_openbox() {
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  local pid=$! _
  helper_pids+=("$pid")
  for _ in $(seq 300); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.05
  done
  return 1
}

# Weston on the virtual X server of $DISPLAY (its output WIDTH x HEIGHT), with XWayland. Sets
# weston_pid, outer_display (the virtual X server, which shows weston's output at 0,0),
# xwayland_display and wayland_socket, and exports XDG_RUNTIME_DIR.
start_weston() {
  local width=$1 height=$2 _
  outer_display=$DISPLAY
  export XDG_RUNTIME_DIR="$work/runtime"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  wayland_socket=quadrivo-test-$$
  weston --backend=x11-backend.so --socket="$wayland_socket" --xwayland --width="$width" \
    --height="$height" --use-pixman --log="$work/weston.log" >/dev/null 2>&1 &
  weston_pid=$!
  helper_pids+=("$weston_pid")
  for _ in $(seq 200); do
    grep -q "xserver listening on display" "$work/weston.log" 2>/dev/null &&
      [ -S "$XDG_RUNTIME_DIR/$wayland_socket" ] && break
    sleep 0.05
  done
  xwayland_display=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$work/weston.log")
  [ -n "$xwayland_display" ]
}

# The game in the background from DIST_DIR (dist), with the environment's settings given as
# arguments (NAME=VALUE, or -u NAME); game_pid. Its end's moment and exit code go to
# work/ended and work/code.
start_game() {
  rm -f "$work/ended" "$work/code" "$work/stdout" "$work/stderr"
  (
    cd "$dist"
    env --default-signal=HUP,INT,TERM "$@" SDL_AUDIODRIVER=dummy ./quadrivo \
      </dev/null >"$work/stdout" 2>"$work/stderr" &
    echo $! >"$work/pid"
    code=0
    wait $! || code=$?
    stamp ended
    # (the scratch folder is gone when the game is ended with the run)
    { echo "$ended" >"$work/ended" && echo "$code" >"$work/code"; } 2>/dev/null
  ) &
  local _
  for _ in $(seq 200); do [ -s "$work/pid" ] && break; sleep 0.01; done
  game_pid=$(cat "$work/pid")
  rm -f "$work/pid"
}

# The clock in milliseconds into the variable named $1.
stamp() {
  local t=${EPOCHREALTIME/./}
  printf -v "$1" '%s' $((t / 1000))
}

# Waits up to $1 ms (and 2 s more) for the game to end; sets took (ms after the stamp $2) and
# code. False when it is still running.
await_end() {
  local _
  for _ in $(seq $((($1 + 2000) / 10))); do [ -s "$work/code" ] && break; sleep 0.01; done
  [ -s "$work/code" ] || return 1
  game_pid=""
  code=$(cat "$work/code")
  took=$(($(cat "$work/ended") - $2))
}

# The game's window on $DISPLAY: window, and its place and size (X, Y, WIDTH, HEIGHT).
locate_window() {
  timeout 20 xdotool search --sync --onlyvisible --name '^Quadrivo$' >/dev/null || return 1
  window=$(xdotool search --onlyvisible --name '^Quadrivo$' | tail -n1)
  eval "$(xdotool getwindowgeometry --shell "$window")"
}

# The frame around the window on $DISPLAY: its top-level ancestor's place and size, as
# "X Y WIDTH HEIGHT".
frame_of() {
  local id=$1 parent root
  root=$(xwininfo -root | awk '/Window id:/ { print $4 }')
  while parent=$(xwininfo -id "$id" -tree | awk '/Parent window id:/ { print $4 }') &&
    [ "$parent" != "$root" ]; do
    id=$parent
  done
  xwininfo -id "$id" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
    /Width:/ { w = $2 } /Height:/ { h = $2 } /Border width:/ { b = $3 }
    END { print x - b, y - b, w + 2 * b, h + 2 * b }'
}

# The game's first screen as quadrivo-headless draws it, for comparing with what a desktop shows.
make_reference_screen() {
  printf 'wait 500\nshot %s\nkey Esc\n' "$work/reference.png" >"$work/reference.txt"
  (cd "$dist" && ./quadrivo-headless "$work/reference.txt" >/dev/null)
}

# Waits until the screenshot of display $1 shows the game's first screen (all but the pointer,
# at most $2 pixels, differ from the reference; colours compared in their high picture_bits
# bits, 8 unless set); sets picture to "SCALE X Y DIFFERING".
await_picture() {
  local _
  for _ in $(seq 40); do
    DISPLAY=$1 import -window root "$work/shot.png"
    picture=$("$find_picture" "$work/shot.png" "$work/reference.png" "${picture_bits:-8}")
    if [ "$picture" != none ]; then
      read -r _ _ _ differing <<<"$picture"
      [ "$differing" -le "$2" ] && return 0
    fi
    sleep 0.25
  done
  cp "$work/shot.png" "${TMPDIR:-/tmp}/quadrivo_desktop_test_failed.png"
  return 1
}
find_picture="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/find_picture.py"
