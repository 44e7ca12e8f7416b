#!/usr/bin/env bash
# The whole-program figures, each beside a baseline measured the same way in the same run:
#   - start to the first complete screen: headless (quadrivo-headless with an empty script, to
#     its exit at the first wait for input; baseline: the same tool's --help), and in the SDL
#     window under Xvfb (from just before the launch to the first present, from the host's
#     trace; baseline: quadrivo-bare-window, SDL's least window program);
#   - peak resident memory (VmHWM at the end of the session);
#   - processor time of an idle window over IDLE seconds from the first second after the
#     launch (all threads, from /proc/PID/task/*/schedstat; the X server's beside it), and with
#     the pointer resting beside the toolbar's buttons (the game's tick routine running);
#   - key to screen: a key going down (host trace) to the present that shows its effect;
#   - the processor cost of one present: the host's own thread (trace), and all of the game's
#     threads plus the X server over a burst of pointer moves, less the idle rate.
# Usage: tools/measuring/measure_figures.sh [RUNS]   (default 10 starts of each program)
#   QUADRIVO_IDLE_SECONDS (default 10) sets the idle measurement's length.
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/dev/environment.sh

runs=${1:-10}
idle_s=${QUADRIVO_IDLE_SECONDS:-10}
build=build-bench

ensure_packages "${QUADRIVO_PACKAGES[@]}" "${QUADRIVO_TEST_PACKAGES[@]}" libbenchmark-dev
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUADRIVO_BENCH=ON -DQUADRIVO_SDL=ON >/dev/null
cmake --build "$build" -j "$(build_jobs)" --target quadrivo quadrivo-headless quadrivo-run-timer \
  quadrivo-bare-window quadrivo_pictures quadrivo_library_files >/dev/null
dist=$(cd "$build/dist" && pwd)
probes=$(cd "$build/bench" && pwd)

work=$(mktemp -d)
xvfb_pid="" app_pid=""
cleanup() {
  if [ -n "$app_pid" ]; then kill "$app_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

now_ms() { date +%s.%N | awk '{printf "%.3f", $1 * 1000}'; }
# Nanoseconds on a processor of all threads of a process.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {printf "%d", s}'; }
median() { sort -g | awk '{v[NR] = $1} END {if (NR == 0) print "-"; else print v[int((NR + 1) / 2)]}'; }
percent() { awk -v a="$1" -v b="$2" -v s="$3" 'BEGIN {printf "%.2f", (b - a) / (s * 1e9) * 100}'; }

# ---- Headless ----
printf 'wait 0\n' >"$work/empty.txt"
read -r h_med h_min h_max h_rss < <("$probes/quadrivo-run-timer" "$runs" "$dist/quadrivo-headless" --dir "$dist" "$work/empty.txt")
read -r b_med b_min b_max b_rss < <("$probes/quadrivo-run-timer" "$runs" "$dist/quadrivo-headless" --help)

# ---- The window, under a virtual X server ----
source tools/dev/virtual_display.sh
start_virtual_display "$work" || { echo "measure_figures: Xvfb did not start" >&2; exit 2; }
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-}  # the player's default unless the caller sets one

# Starts a program in the data folder with the trace, noting the launch time in launch_ms.
# $1 name of the run, then the command.
launch() {
  local name=$1
  shift
  rm -f "$work/$name.trace"
  launch_ms=$(now_ms)
  QUADRIVO_TRACE_PRESENT="$work/$name.trace" env -C "$dist" "$@" >/dev/null 2>&1 &
  app_pid=$!
}

# Waits until the trace has a present and then none for half a second: the screen has settled.
settle() {
  local trace=$1 last="" count
  for _ in $(seq 100); do
    count=$(grep -c present "$trace" 2>/dev/null || true)
    if [ "${count:-0}" -gt 0 ] && [ "$count" = "$last" ]; then return 0; fi
    last=$count
    sleep 0.5
  done
  echo "measure_figures: $trace never settled" >&2
  return 1
}

stop_app() {
  kill "$app_pid" 2>/dev/null || true
  wait "$app_pid" 2>/dev/null || true
  app_pid=""
}

# Starts: the first present, and the last before any input (the settled screen), after launch.
measure_starts() {
  local name=$1
  shift
  : >"$work/$name.first" && : >"$work/$name.settled"
  for _ in $(seq "$runs"); do
    launch "$name" "$@"
    settle "$work/$name.trace"
    awk -v s="$launch_ms" '/present/ {if (!f) {f = $1}; l = $1} END {printf "%.1f\n", f - s}' "$work/$name.trace" >>"$work/$name.first"
    awk -v s="$launch_ms" '/present/ {l = $1} END {printf "%.1f\n", l - s}' "$work/$name.trace" >>"$work/$name.settled"
    stop_app
  done
}

measure_starts game "$dist/quadrivo"
measure_starts bare "$probes/quadrivo-bare-window"
measure_starts bare_sw "$probes/quadrivo-bare-window" --software

# One long session: idle, keys, a burst of pointer moves, the peak memory. $1 name, $2 window
# title, then the command.
measure_session() {
  local name=$1 title=$2
  shift 2
  launch "$name" "$@"
  local window
  window=$(timeout 20 xdotool search --sync --name "^$title\$" | head -n1)
  # Idle from the first second on, the pointer where the X server put it (the middle of the
  # screen, on the board).
  sleep "$(awk -v s="$launch_ms" -v n="$(now_ms)" 'BEGIN {w = (s + 1000 - n) / 1000; print (w > 0 ? w : 0)}')"
  local a x
  a=$(cpu_ns "$app_pid") x=$(cpu_ns "$xvfb_pid")
  sleep "$idle_s"
  echo "$(percent "$a" "$(cpu_ns "$app_pid")" "$idle_s") $(percent "$x" "$(cpu_ns "$xvfb_pid")" "$idle_s")" >"$work/$name.idle"
  settle "$work/$name.trace"
  # Resting beside the toolbar's buttons: the game's tick routine runs 18 times a second.
  xdotool mousemove --window "$window" 240 70
  sleep 1
  a=$(cpu_ns "$app_pid") x=$(cpu_ns "$xvfb_pid")
  sleep "$idle_s"
  echo "$(percent "$a" "$(cpu_ns "$app_pid")" "$idle_s") $(percent "$x" "$(cpu_ns "$xvfb_pid")" "$idle_s")" >"$work/$name.idle_toolbar"
  xdotool mousemove --window "$window" 640 480
  sleep 1
  # Keys, one every 200 ms.
  local keys=()
  for _ in $(seq 20); do keys+=(Right); done
  xdotool key --window "$window" --delay 200 "${keys[@]}"
  sleep 1
  # Pointer moves over the board, 40 ms apart (each its own present), as one xdotool run.
  local moves=() i
  for i in $(seq 60); do moves+=(mousemove --window "$window" $((300 + (i % 2) * 200)) $((400 + i * 2)) sleep 0.04); done
  local t0 t1 a1 x1
  t0=$(now_ms) a=$(cpu_ns "$app_pid") x=$(cpu_ns "$xvfb_pid")
  xdotool "${moves[@]}"
  t1=$(now_ms) a1=$(cpu_ns "$app_pid") x1=$(cpu_ns "$xvfb_pid")
  sleep 0.2
  local presents
  presents=$(awk -v a="$t0" -v b="$t1" '/present/ && $1 >= a && $1 <= b + 20' "$work/$name.trace" | wc -l)
  read -r idle_app idle_x <"$work/$name.idle"
  awk -v a="$a" -v a1="$a1" -v x="$x" -v x1="$x1" -v t0="$t0" -v t1="$t1" -v n="$presents" \
    -v ia="$idle_app" -v ix="$idle_x" 'BEGIN {
      d = (t1 - t0) * 1e6;  # ns
      app = (a1 - a) - ia / 100 * d; srv = (x1 - x) - ix / 100 * d;
      printf "%d %.2f %.2f\n", n, app / n / 1e6, srv / n / 1e6 }' >"$work/$name.burst"
  grep VmHWM /proc/"$app_pid"/status | awk '{print $2}' >"$work/$name.rss"
  stop_app
  # Key to present: each key's first present after it.
  awk '$2 == "key" {k[++n] = $1} $2 == "present" {p[++m] = $1}
       END {j = 1; for (i = 1; i <= n; ++i) {while (j <= m && p[j] < k[i]) ++j; if (j <= m) printf "%.2f\n", p[j] - k[i]}}' \
    "$work/$name.trace" >"$work/$name.keys"
  awk '$2 == "present" {print $4}' "$work/$name.trace" | tail -n +3 >"$work/$name.present_us"
}

measure_session game Quadrivo "$dist/quadrivo"
measure_session bare_sw "Bare window" "$probes/quadrivo-bare-window" --software
measure_session bare "Bare window" "$probes/quadrivo-bare-window"

# ---- The tables ----
row_start() {  # name label
  printf '| %s | %s | %s |\n' "$2" "$(median <"$work/$1.first")" "$(median <"$work/$1.settled")"
}
echo "Start to the first complete screen (median of $runs runs, ms)"
echo
echo "| program | headless | |"
echo "|---|---|---|"
echo "| Quadrivo headless tool, empty script (to its exit at the first wait) | $h_med (fastest $h_min) | |"
echo "| baseline: the same tool's --help | $b_med (fastest $b_min) | |"
echo
echo "| program (window under Xvfb) | first present | settled screen |"
echo "|---|---|---|"
row_start game "Quadrivo"
row_start bare_sw "baseline: bare SDL window, software renderer"
row_start bare "baseline: bare SDL window, SDL's default renderer"
echo
echo "Session figures (one session each: idle ${idle_s} s, 20 keys, 60 pointer moves)"
echo
echo "| program | peak resident | idle, pointer on the board (program / X server, % of a core) | idle, pointer beside the toolbar buttons | key to present, median / slowest (ms) | one present: host thread (µs, median) | one present: all threads + X server (ms) |"
echo "|---|---|---|---|---|---|---|"
for n in game bare_sw bare; do
  case $n in
    game) label="Quadrivo" ;;
    bare_sw) label="baseline: bare SDL window, software renderer" ;;
    bare) label="baseline: bare SDL window, SDL's default renderer" ;;
  esac
  read -r ia ix <"$work/$n.idle"
  read -r ta tx <"$work/$n.idle_toolbar"
  read -r bn bapp bsrv <"$work/$n.burst"
  rss_mb=$(awk '{printf "%.1f MB", $1 / 1024}' "$work/$n.rss")
  kmed=$(median <"$work/$n.keys")
  kmax=$(sort -g "$work/$n.keys" | tail -n1)
  pmed=$(median <"$work/$n.present_us")
  echo "| $label | $rss_mb | $ia / $ix | $ta / $tx | $kmed / ${kmax:--} | $pmed | $bapp + $bsrv ($bn presents) |"
done
echo
echo "Headless peak resident: $(awk -v k="$h_rss" 'BEGIN {printf "%.1f MB", k / 1024}') (--help: $(awk -v k="$b_rss" 'BEGIN {printf "%.1f MB", k / 1024}'))"
