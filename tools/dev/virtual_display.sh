# A virtual X server on a free display, and the scratch run around it, for the window's tests,
# the package test and the measuring scripts.
# Sourced. start_virtual_display WORKDIR [SCREEN]: the server (its screen WxHxDEPTH, by default
# 1280x1024x24) picks the display and writes its number once it is ready; sets xvfb_pid and
# exports DISPLAY. Returns 1 when the server does not
# start (its messages are in WORKDIR/xvfb.log). The caller kills xvfb_pid when it is done
# (start_scratch_run below does it on exit).
# Ends a test as skipped (exit code 77) unless every tool is installed.
# Usage: require_tools "DEBIAN PACKAGES" TOOL...
require_tools() {
  local packages=$1 tool
  shift
  for tool in "$@"; do
    command -v "$tool" >/dev/null 2>&1 && continue
    echo "SKIPPED: $tool is not installed (Debian packages $packages)"
    exit 77
  done
}

# Ends a window test as failed, with the game's output kept in the scratch folder. A script
# that reports otherwise defines its own after sourcing this file.
fail() {
  echo "FAIL: $*"
  local f
  for f in stdout stderr; do [ -s "$work/$f" ] && { echo "--- game $f:"; cat "$work/$f"; }; done
  exit 1
}

start_virtual_display() {
  local work=$1 screen=${2:-1280x1024x24}
  # A number left by an earlier server in the same folder must not be read before the new
  # server's shell has truncated the file.
  rm -f "$work/display"
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  local _
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
  [ -s "$work/display" ] || return 1
  export DISPLAY=":$(head -n1 "$work/display")"
}

# A scratch folder for a run with the virtual X server: sets work, xvfb_pid and game_pid, and on
# exit ends the game and the server (whichever of them was started) and removes the folder.
start_scratch_run() {
  work=$(mktemp -d)
  xvfb_pid="" game_pid=""
  trap end_scratch_run EXIT
}
end_scratch_run() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  # A shell that waited on the ended game may write its last file as the folder goes.
  rm -rf "$work" 2>/dev/null || { sleep 0.2; rm -rf "$work"; }
}
