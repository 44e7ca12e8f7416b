#!/usr/bin/env bash
# The game on an X server without a session bus leaves no process behind: the bus library would
# start dbus-launch and a dbus-daemon for SDL's connection, and they would run on after the game
# for as long as the X server does.
# Usage: window_session_bus_test.sh DIST_DIR. Exit code 77 (skipped) without Xvfb, xdotool or
# dbus-launch (Debian package dbus-x11).
set -euo pipefail

dist=$(cd "$1" && pwd)
source "$(dirname "$0")/../../tools/dev/virtual_display.sh"
require_tools "xvfb, xdotool, dbus-x11" Xvfb xdotool dbus-launch

start_scratch_run
start_virtual_display "$work" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"

# Whatever the game starts inherits this mark in its environment.
mark="QUADRIVO_BUS_TEST=$$.$RANDOM"
marked() {
  local environ
  for environ in /proc/[0-9]*/environ; do
    grep -qz -- "^$mark\$" "$environ" 2>/dev/null && echo "${environ//[^0-9]/}"
  done
  return 0
}

mkdir -m 700 "$work/runtime"  # the user's runtime folder, without a bus in it
cd "$dist"
env -u DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR="$work/runtime" "$mark" SDL_AUDIODRIVER=dummy \
  ASAN_OPTIONS="detect_leaks=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}" \
  ./quadrivo >"$work/stdout" 2>"$work/stderr" &
game_pid=$!
timeout 20 xdotool search --sync --onlyvisible --name '^Quadrivo$' >/dev/null ||
  fail "no window named Quadrivo"
sleep 0.3
kill -TERM "$game_pid"
wait "$game_pid" || true
game_pid=""

left=$(marked)
if [ -n "$left" ]; then
  for pid in $left; do echo "left running: $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)"; done
  kill $left 2>/dev/null || true
  fail "the game left $(echo "$left" | wc -w) processes behind"
fi
echo "PASS: nothing left behind on an X server without a session bus"
