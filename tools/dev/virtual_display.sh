# Starts a virtual X server on a free display for the window's tests and measurements.
# Sourced. start_virtual_display WORKDIR: the server picks the display and writes its number
# once it is ready; sets xvfb_pid and exports DISPLAY. Returns 1 when the server does not
# start (its messages are in WORKDIR/xvfb.log). The caller kills xvfb_pid when it is done.
start_virtual_display() {
  local work=$1
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  local _
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
  [ -s "$work/display" ] || return 1
  export DISPLAY=":$(head -n1 "$work/display")"
}
