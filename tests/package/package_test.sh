#!/usr/bin/env bash
# The Debian package end to end: built by CPack from the build tree, unpacked into a temporary
# root, its files where they belong, and the installed program run from there: the headless
# tool plays 1. e4 and quits, directly and through its launcher from another directory; the
# game's launcher, started through a symbolic link from another directory, opens the window on
# a virtual X server with the data folder as its current directory and ends on Escape.
# Usage: package_test.sh CPACK BUILD_DIR VERSION game|no-game
# Exit code 77 (skipped) when a tool it needs is missing.
set -euo pipefail

cpack=$1 build=$(cd "$2" && pwd) version=$3 with=$4

need=(dpkg-deb dpkg /usr/bin/convert)
[ "$with" = game ] && need+=(Xvfb xdotool)
for tool in "${need[@]}"; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIPPED: $tool is not installed (Debian packages dpkg, imagemagick, xvfb, xdotool)"
    exit 77
  fi
done

work=$(mktemp -d)
xvfb_pid="" game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  exit 1
}

# ---- The package and its control fields ----
if ! "$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$work/cpack" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  fail "cpack could not build the package (is the build complete?)"
fi
deb="$work/cpack/quadrivo_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fail "no $(basename "$deb") among: $(ls "$work/cpack")"

field() { dpkg-deb --field "$deb" "$1"; }
expect_field() {
  local got
  got=$(field "$1")
  [ "$got" = "$2" ] || fail "control field $1 is '$got', not '$2'"
}
expect_field Package quadrivo
expect_field Version "$version"
expect_field Section games
expect_field Maintainer "Quadrivo developers <quadrivo@example.org>"
runtime=(libc6 libstdc++6 libpng16-16)
[ "$with" = game ] && runtime+=(libsdl2-2.0-0)
depends=$(field Depends)
for p in "${runtime[@]}"; do
  [[ ", $depends," == *", $p"[\ ,]* ]] || fail "Depends ($depends) does not name $p"
done

# ---- The files, unpacked into a root whose path has a blank in it ----
root="$work/installed root"
mkdir -p "$root"
dpkg-deb -x "$deb" "$root"
usr="$root/usr"
data="$usr/share/quadrivo"

data_files=(EGAVGA.BGI LITT.CHR HERSHEY.TXT quadrivo.pie quadrivo.ico win.ico arrow1.ico arrow2.ico
  jaque.ico jMate.ico quadrivo.bar credits.log)
for f in "${data_files[@]}"; do
  cmp -s "$data/$f" "$build/dist/$f" || fail "usr/share/quadrivo/$f is missing or differs from the built one"
done
for path in "$data"/* "$data"/.[!.]*; do
  [ -e "$path" ] || continue
  printf '%s\n' "${data_files[@]}" | grep -qxF "${path##*/}" ||
    fail "usr/share/quadrivo holds ${path##*/}, which the program does not read"
done

programs=(quadrivo-headless)
[ "$with" = game ] && programs+=(quadrivo)
for p in "${programs[@]}"; do
  [ -x "$usr/bin/$p" ] || fail "usr/bin/$p is missing or not executable"
  [ -x "$usr/lib/quadrivo/$p" ] || fail "usr/lib/quadrivo/$p is missing or not executable"
done

if [ "$with" = game ]; then
  entry="$usr/share/applications/quadrivo.desktop"
  icon="$usr/share/icons/hicolor/64x64/apps/quadrivo.png"
  [ -f "$entry" ] || fail "no desktop entry usr/share/applications/quadrivo.desktop"
  [ -f "$icon" ] || fail "no icon usr/share/icons/hicolor/64x64/apps/quadrivo.png"
  # The entry starts an installed command and names the installed icon.
  exec_command=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
  [ -n "$exec_command" ] && [ -x "$usr/bin/$exec_command" ] || fail "Exec=$exec_command is not an installed command"
  [ "$(sed -n 's/^Icon=//p' "$entry")" = quadrivo ] || fail "Icon= does not name the installed quadrivo.png"
  if command -v desktop-file-validate >/dev/null 2>&1; then
    desktop-file-validate "$entry" || fail "desktop-file-validate rejects the desktop entry"
  else
    echo "NOTE: desktop-file-validate is not installed (desktop-file-utils); entry not validated"
  fi
  # 64 x 64 with an alpha channel that has both clear and opaque pixels.
  size=$(/usr/bin/convert "$icon" -format '%w %h %A' info:)
  case $size in "64 64 "[Bb]lend|"64 64 "[Tt]rue) ;; *) fail "icon is '$size', not 64 64 with alpha" ;; esac
  alpha=$(/usr/bin/convert "$icon" -alpha extract -format '%[fx:minima] %[fx:maxima]' info:)
  [ "$alpha" = "0 1" ] || fail "icon alpha ranges over '$alpha', not clear and opaque pixels"
fi

# ---- The headless tool plays 1. e4 on the installed data ----
cat >"$work/e4.txt" <<'EOF'
shot start.png
key Enter
key Up
key Up
key Enter
shot e4.png
key Esc
EOF

# The 32 x 32 inside of the square at column c, row r (top-left corner at 40c, 410 - 40r),
# clear of the cursor frame, as a digest of its pixels.
square_digest() {
  /usr/bin/convert "$1" -crop "32x32+$((40 * $2 + 4))+$((410 - 40 * $3 + 4))" +repage -format '%#' info:
}

# Runs a command in a directory of its own; checks exit code 0, the closing lines on standard
# output, and the white pawn moved from e2 to e4 in the screenshots written there.
check_e4_run() {
  local name=$1
  shift
  local dir="$work/$name"
  mkdir -p "$dir"
  local code=0
  (cd "$dir" && "$@" >stdout 2>stderr) || code=$?
  if [ "$code" != 0 ]; then
    cat "$dir/stdout" "$dir/stderr"
    fail "$name: exit code $code"
  fi
  grep -q "^Quadrivo, ajedrez para dos jugadores" "$dir/stdout" || fail "$name: no closing lines"
  grep -q "^Taller de Juegos Quadrivo" "$dir/stdout" || fail "$name: no closing lines"
  local start_e2 start_e4 after_e2 after_e4
  start_e2=$(square_digest "$dir/start.png" 5 2)
  start_e4=$(square_digest "$dir/start.png" 5 4)
  after_e2=$(square_digest "$dir/e4.png" 5 2)
  after_e4=$(square_digest "$dir/e4.png" 5 4)
  # e2 and e4 are both light squares: the pawn's picture moves, an empty square is left.
  [ "$start_e2" != "$start_e4" ] || fail "$name: no pawn on e2 at the start (pieces not loaded?)"
  [ "$after_e4" = "$start_e2" ] || fail "$name: e4 does not show the pawn after 1. e4"
  [ "$after_e2" = "$start_e4" ] || fail "$name: e2 is not empty after 1. e4"
}

check_e4_run direct "$usr/lib/quadrivo/quadrivo-headless" --dir "$data" "$work/e4.txt"

# The launcher, through a symbolic link on the PATH, from a directory without the data.
mkdir -p "$work/links"
for p in "${programs[@]}"; do ln -s "$usr/bin/$p" "$work/links/$p"; done
check_e4_run launcher env PATH="$work/links:$PATH" quadrivo-headless "$work/e4.txt"

# A launcher without its data folder says so instead of starting the program.
mkdir -p "$work/lonely/bin"
cp "$usr/bin/quadrivo-headless" "$work/lonely/bin/"
code=0
"$work/lonely/bin/quadrivo-headless" "$work/e4.txt" >/dev/null 2>"$work/lonely.err" || code=$?
[ "$code" = 1 ] && grep -q "data folder .* is missing" "$work/lonely.err" ||
  fail "a launcher without data: exit code $code, '$(cat "$work/lonely.err")'"

if [ "$with" != game ]; then
  echo "PASS: package, files, headless runs (built without the game)"
  exit 0
fi

# ---- The game's launcher on a virtual X server, from another directory ----
source "$(dirname "$0")/../../tools/dev/virtual_display.sh"
start_virtual_display "$work" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"

mkdir -p "$work/elsewhere"
# Started as from a desktop menu: no terminal, standard input empty.
# A sanitizer build reports leaks inside the system's X libraries; they are not the game's.
asan_options="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
(cd "$work/elsewhere" && exec env PATH="$work/links:$PATH" ASAN_OPTIONS="$asan_options" quadrivo </dev/null >"$work/game.out" 2>"$work/game.err") &
game_pid=$!
window=$(timeout 20 xdotool search --sync --name '^Quadrivo$' | head -n1) ||
  fail "no window named Quadrivo: $(cat "$work/game.err")"
game_dir=$(readlink "/proc/$game_pid/cwd" || true)
[ "$game_dir" = "$(cd "$data" && pwd -P)" ] || fail "the game runs in '$game_dir', not in its data folder"

# Escape until the game has ended (a key sent before its window has the focus may be lost).
for _ in $(seq 40); do
  kill -0 "$game_pid" 2>/dev/null || break
  xdotool key --window "$window" Escape 2>/dev/null || true
  sleep 0.5
done
code=0
wait "$game_pid" || code=$?
game_pid=""
[ "$code" = 0 ] || fail "the game ended with exit code $code: $(cat "$work/game.err")"
grep -q "^Quadrivo, ajedrez para dos jugadores" "$work/game.out" || fail "the game left no closing lines"
grep -q "^Taller de Juegos Quadrivo" "$work/game.out" || fail "the game left no closing lines"
echo "PASS: package, files, desktop entry, icon, headless runs, and the game started by its launcher"
