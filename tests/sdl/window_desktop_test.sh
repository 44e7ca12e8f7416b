#!/usr/bin/env bash
# The game's window on the desktops a player may have, each checked through the display server
# itself (screenshots of the virtual X server; on Wayland, of the virtual X server that shows
# the compositor's output):
#   depths       the first screen exact at 16 bits; at 8 bits, which SDL cannot draw on, one line
#                and exit code 1 at once instead of a game running on with no window
#   bare         no window manager: Alt+Enter leaves the picture and the pointer where the
#                window really is
#   openbox      a window manager: the framed window fits the screen from 800 x 600 to 4K, and
#                Alt+Enter fills the screen and comes back
#   screensaver  the X server's screen saver comes on while the game waits
#   xserver      the X server killed under the game: one line and exit code 1 within 1 s
#   xwayland     weston with XWayland: the framed window fits the output, keys arrive, and the
#                compositor's end ends the game with one line and exit code 1 within 1 s
#   wayland      weston natively: the first screen exact with no setting of the player's,
#                Alt+Enter to full screen and back, keys and the pointer arrive, a signal ends it
#                as the break key, the compositor's end as on X
# Usage: window_desktop_test.sh DIST_DIR CASE. Exit code 77 (skipped) when a server or tool is
# missing.
set -euo pipefail

dist=$(cd "$1" && pwd)
case_name=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../tools/dev/virtual_display.sh"
require_tools "xvfb, xdotool, imagemagick, x11-utils" Xvfb xdotool import xwininfo xprop
[ -x /usr/bin/python3 ] || require_tools python3 /usr/bin/python3
start_scratch_run
source "$here/desktops.sh"

readonly display_lost="quadrivo: the connection to the display was lost"
# The pointer is drawn where the player's pointer is: its old and new places may differ from
# the reference, 16 x 16 screen pixels each at the scale of 2.
readonly pointer_pixels=2048

fail() {
  echo "FAIL ($case_name): $*"
  for f in stdout stderr; do [ -s "$work/$f" ] && { echo "--- game $f:"; cat "$work/$f"; }; done
  exit 1
}
x_server() { start_virtual_display "$work" "$1" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"; }
stop_x_server() {
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=""
}

# The first screen on display $1 (at most $2 pixels differing); sets scale, left and top.
expect_first_screen() {
  await_picture "$1" "$2" || fail "the first screen is not shown exactly ($picture; screenshot kept in ${TMPDIR:-/tmp}/quadrivo_desktop_test_failed.png)"
  read -r scale left top _ <<<"$picture"
}
# The colour of screen pixel (x, y) of the game in the last screenshot, as RRGGBB.
colour_at() {
  /usr/bin/convert "$work/shot.png" -depth 8 -format "%[hex:p{$((left + scale * $1 + scale / 2)),$((top + scale * $2 + scale / 2))}]" info:
}
# Waits until screen pixel (x, y) on display $1 has colour $2.
expect_colour() {
  local _ got
  for _ in $(seq 40); do
    DISPLAY=$1 import -window root "$work/shot.png"
    got=$(colour_at "$2" "$3")
    [ "$got" = "$4" ] && return 0
    sleep 0.25
  done
  fail "$5: pixel ($2, $3) is $got, not $4"
}
# The cursor frame on e3 (after Up), e2's square light green (selected by a click).
readonly light_red=FF0000 light_green=00FF00

expect_end() {  # limit_ms since code what
  await_end "$1" "$2" || fail "$4: still running $(($1 + 2000)) ms later"
  [ "$code" = "$3" ] || fail "$4: exit code $code, not $3"
  [ "$took" -le "$1" ] || fail "$4: ended $took ms after, not within $1 ms"
}
expect_display_lost() {  # since what
  expect_end 1000 "$1" 1 "$2"
  [ "$(cat "$work/stderr")" = "$display_lost" ] || fail "$2: standard error is not the one line"
  echo "ok: $2: the one line and exit code 1 in $took ms"
}
# The frame around window $1 (frame_of) inside WIDTH x HEIGHT once the window manager has
# placed it; sets frame. With "shadowed", a frame whose invisible shadow may stand off the
# screen (weston's): no larger than the screen, and the window itself inside it.
expect_fits() {
  local x y w h wx wy ww wh _
  for _ in $(seq 20); do
    frame=$(frame_of "$1")
    read -r x y w h <<<"$frame"
    if [ "${5:-}" = shadowed ]; then
      read -r wx wy ww wh <<<"$(xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $4 }
        /Absolute upper-left Y/ { y = $4 } /Width:/ { w = $2 } /Height:/ { h = $2 }
        END { print x, y, w, h }')"
      [ "$w" -le "$2" ] && [ "$h" -le "$3" ] && [ "$wx" -ge 0 ] && [ "$wy" -ge 0 ] &&
        [ $((wx + ww)) -le "$2" ] && [ $((wy + wh)) -le "$3" ] && return 0
    else
      [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le "$2" ] && [ $((y + h)) -le "$3" ] &&
        return 0
    fi
    sleep 0.1
  done
  fail "$4: the framed window ${w}x${h}+${x}+${y} does not fit the ${2}x${3} screen"
}
# After Alt+Enter: the first screen shown at scale $2 at $3, $4 on display $1.
expect_first_screen_at() {
  local _
  for _ in $(seq 20); do
    expect_first_screen "$1" "$pointer_pixels"
    [ "$scale $left $top" = "$2 $3 $4" ] && return 0
    sleep 0.1
  done
  fail "$5: the picture at $left $top, scale $scale, not at $3 $4, scale $2"
}

make_reference_screen

case $case_name in
  depths)
    x_server 1280x1024x16
    start_game
    picture_bits=5
    expect_first_screen "$DISPLAY" "$pointer_pixels"
    picture_bits=8
    echo "ok: 16 bits: the first screen at scale $scale"
    kill -TERM "$game_pid"
    stamp since
    expect_end 1000 "$since" 255 "16 bits, TERM"
    stop_x_server

    x_server 1280x1024x8
    stamp since
    start_game
    expect_end 1000 "$since" 1 "8 bits"
    grep -qx "quadrivo: cannot open the game window: ..*" "$work/stderr" &&
      [ "$(wc -l <"$work/stderr")" = 1 ] || fail "8 bits: standard error is not the one line"
    echo "ok: 8 bits: '$(cat "$work/stderr")', exit code 1 in $took ms"
    ;;

  bare)
    # At 24 bits the picture goes through shared memory, at 16 through the sound library's
    # surface: both must keep to the window the server really has.
    for depth in 24 16; do
      x_server 1280x1024x$depth
      picture_bits=$([ $depth = 16 ] && echo 5 || echo 8)
      start_game
      locate_window || fail "$depth bits: no window named Quadrivo"
      expect_first_screen "$DISPLAY" "$pointer_pixels"
      before="$left $top $scale"
      for press in 1 2; do
        xdotool key --window "$window" alt+Return
        sleep 0.5
        expect_first_screen "$DISPLAY" "$pointer_pixels"
        [ "$left $top $scale" = "$before" ] ||
          fail "$depth bits, Alt+Enter $press: the picture moved from $before to $left $top $scale"
      done
      # The pointer still lands where it is seen: a click on e2 selects its pawn.
      xdotool mousemove $((left + scale * 220)) $((top + scale * 350)) click 1
      expect_colour "$DISPLAY" 205 335 $light_green "$depth bits, a click on e2 after Alt+Enter"
      xdotool key --window "$window" Escape
      stamp since
      expect_end 2000 "$since" 0 "$depth bits, Escape"
      stop_x_server
      echo "ok: no window manager, $depth bits: Alt+Enter changes nothing, the pointer lands right"
    done
    picture_bits=8
    ;;

  openbox)
    require_tools openbox openbox
    for screen in 800x600 1280x1024 3840x2160; do
      x_server "${screen}x24"
      start_openbox || fail "openbox did not start: $(cat "$work/openbox.log")"
      start_game
      locate_window || fail "no window named Quadrivo"
      expect_first_screen "$DISPLAY" "$pointer_pixels"
      expect_fits "$window" "${screen%x*}" "${screen#*x}" "$screen"
      echo "ok: $screen: the framed window $frame fits, the screen at scale $scale"
      if [ "$screen" = 1280x1024 ]; then
        windowed="$scale $left $top"
        xdotool key --window "$window" alt+Return
        expect_first_screen_at "$DISPLAY" 2 0 32 "full screen"
        xdotool key --window "$window" alt+Return
        expect_first_screen_at "$DISPLAY" $windowed "back from full screen"
        expect_fits "$window" 1280 1024 "back from full screen"
        echo "ok: Alt+Enter to full screen and back"
      fi
      kill -TERM "$game_pid"
      stamp since
      expect_end 1000 "$since" 255 "$screen, TERM"
      stop_x_server
    done
    ;;

  screensaver)
    x_server 1280x1024x24
    start_game
    locate_window || fail "no window named Quadrivo"
    # The saver's timeout set to one second; two and a half seconds without input later it is on.
    state=$(/usr/bin/python3 - <<'EOF'
import time
from Xlib import display
d = display.Display()
d.set_screen_saver(1, 0, 1, 1)
d.sync()
time.sleep(2.5)
print(d.screen().root.screensaver_query_info().state)
EOF
    ) || fail "the screen saver's state could not be read (Debian package python3-xlib)"
    [ "$state" = 1 ] || fail "the screen saver is held off while the game waits (state $state)"
    echo "ok: the screen saver comes on while the game waits"
    ;;

  xserver)
    x_server 1280x1024x24
    start_game
    locate_window || fail "no window named Quadrivo"
    expect_first_screen "$DISPLAY" "$pointer_pixels"
    stamp since
    kill -KILL "$xvfb_pid"
    expect_display_lost "$since" "the X server killed"
    ;;

  xwayland)
    require_tools "weston, xwayland" weston Xwayland
    x_server 1280x1024x24
    start_weston 1280 1024 || fail "weston did not start: $(tail -n5 "$work/weston.log")"
    start_game DISPLAY="$xwayland_display"
    DISPLAY=$xwayland_display locate_window || fail "no window named Quadrivo on XWayland"
    expect_first_screen "$outer_display" "$pointer_pixels"
    DISPLAY=$xwayland_display expect_fits "$window" 1280 1024 "XWayland" shadowed
    echo "ok: XWayland: the framed window $frame fits, the screen at scale $scale"
    DISPLAY=$xwayland_display xdotool key --window "$window" Up
    expect_colour "$outer_display" 201 310 $light_red "Up moves the cursor frame to e3"
    stamp since
    kill -TERM "$weston_pid"
    expect_display_lost "$since" "weston ended"
    ;;

  wayland)
    require_tools weston weston
    x_server 1280x1024x24
    start_weston 1280 1024 || fail "weston did not start: $(tail -n5 "$work/weston.log")"
    # Weston's output takes the virtual X server's keys and pointer on to the Wayland client; its
    # pointer follows the moves' steps, so it is first pushed into the corner.
    start_game -u DISPLAY WAYLAND_DISPLAY="$wayland_socket"
    expect_first_screen "$outer_display" "$pointer_pixels"
    echo "ok: Wayland: the first screen at scale $scale"
    xdotool mousemove 0 0 sleep 0.1 mousemove $((left + scale * 220)) $((top + scale * 350)) \
      sleep 0.1 click 1
    expect_colour "$outer_display" 205 335 $light_green "a click on e2"
    xdotool key Up
    expect_colour "$outer_display" 201 310 $light_red "Up moves the cursor frame to e3"
    kill -TERM "$game_pid"
    stamp since
    expect_end 1000 "$since" 255 "Wayland, TERM"
    tail -c 3 "$work/stdout" | cmp -s - <(printf '^C\n') || fail "Wayland, TERM: no ^C"
    echo "ok: Wayland: SIGTERM ends it as the break key in $took ms"
    # (Weston's pointer goes astray after a full screen: the full screen comes second.)
    start_game -u DISPLAY WAYLAND_DISPLAY="$wayland_socket"
    expect_first_screen "$outer_display" "$pointer_pixels"
    windowed="$scale $left $top"
    xdotool key alt+Return
    expect_first_screen_at "$outer_display" 2 0 32 "Wayland, full screen"
    xdotool key alt+Return
    expect_first_screen_at "$outer_display" $windowed "Wayland, back from full screen"
    echo "ok: Wayland: Alt+Enter to full screen and back"
    stamp since
    kill -TERM "$weston_pid"
    expect_display_lost "$since" "weston ended under the Wayland window"
    ;;

  *) fail "no such case" ;;
esac
echo "PASS: $case_name"
