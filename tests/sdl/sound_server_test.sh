#!/usr/bin/env bash
# The game's window heard through a real sound server: a PulseAudio of its own with a null sink,
# whose monitor sound_server_probe.py records beside the input it sends the window.
# Usage: sound_server_test.sh DIST_DIR latency | soak SECONDS
# Exit code 77 (skipped) when the virtual X server, the sound server or the probe's Python
# modules are missing.
set -euo pipefail

dist=$(cd "$1" && pwd)
shift
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../tools/dev/virtual_display.sh"
require_tools "xvfb, pulseaudio, pulseaudio-utils" Xvfb pulseaudio parec pactl
if ! /usr/bin/python3 -c 'import numpy, Xlib' 2>/dev/null; then
  echo "SKIPPED: /usr/bin/python3 lacks numpy or Xlib (Debian packages python3-numpy, python3-xlib)"
  exit 77
fi

start_scratch_run
pulse_pid=""
end_sound_run() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null && wait "$game_pid" 2>/dev/null || true
  game_pid=""
  [ -n "$pulse_pid" ] && kill "$pulse_pid" 2>/dev/null || true
  end_scratch_run
}
trap end_sound_run EXIT

fail() {
  echo "FAIL: $*"
  for f in stdout stderr pulse.log; do [ -s "$work/$f" ] && { echo "--- $f:"; tail -n 20 "$work/$f"; }; done
  exit 1
}

start_virtual_display "$work" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"

# The sound server keeps its state in the scratch folder and listens only on its socket there.
mkdir -p "$work/pulse"
XDG_RUNTIME_DIR="$work/pulse" HOME="$work/pulse" pulseaudio -n --daemonize=no \
  --exit-idle-time=-1 --log-target=stderr \
  -L "module-null-sink sink_name=nul rate=48000 channels=1 format=s16le" \
  -L "module-native-protocol-unix socket=$work/pulse/native auth-anonymous=1" \
  2>"$work/pulse.log" &
pulse_pid=$!
export PULSE_SERVER="unix:$work/pulse/native"
for _ in $(seq 100); do pactl info >/dev/null 2>&1 && break; sleep 0.05; done
pactl info >/dev/null 2>&1 || fail "the sound server did not start"
# Its main thread at real-time priority where that is allowed, as a desktop's sound server's
# data path is: here the samples pass through that thread (its shared memory with the client
# fails as root), which a busy machine would otherwise hold up.
chrt -r -p 10 "$pulse_pid" >/dev/null 2>&1 || true

cd "$dist"
export SDL_AUDIODRIVER=pulseaudio DBUS_SESSION_BUS_ADDRESS=disabled:
export ASAN_OPTIONS="detect_leaks=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
./quadrivo >"$work/stdout" 2>"$work/stderr" &
game_pid=$!
/usr/bin/python3 "$here/sound_server_probe.py" "$@" || fail "the sound is off its bounds"
