#!/usr/bin/env bash
# The Debian package end to end: built the Debian way by packaging/build_package.sh
# (dpkg-buildpackage on a copy of the source tree in a temporary folder, tests left out),
# checked by lintian with no error or warning, unpacked into a temporary root and its files checked where they belong: the launchers in
# usr/games, the executables, the data, the manual pages, the desktop entry, the AppStream
# metainfo and the icons at every size. Then the installed program is run from there: the
# headless tool plays 1. e4 and quits, directly and through its launcher from another
# directory; the game's launcher, started through a symbolic link from another directory,
# opens the window on a virtual X server with the data folder as its current directory and
# with the program's icon, and ends on Escape.
# Usage: package_test.sh SOURCE_DIR BUILD_DIR VERSION
# Exit code 77 (skipped) when a tool it needs is missing.
set -euo pipefail

source=$(cd "$1" && pwd) build=$(cd "$2" && pwd) version=$3

need=(dpkg-buildpackage dpkg-checkbuilddeps dh lintian appstreamcli desktop-file-validate man lexgrog
  /usr/bin/convert /usr/bin/compare Xvfb xdotool xprop)
for tool in "${need[@]}"; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIPPED: $tool is not installed (Debian packages dpkg-dev, debhelper, lintian, appstream,"
    echo "desktop-file-utils, man-db, imagemagick, xvfb, xdotool, x11-utils)"
    exit 77
  fi
done
if ! missing=$(cd "$source" && dpkg-checkbuilddeps -Pnocheck 2>&1); then
  echo "SKIPPED: $missing"
  exit 77
fi

source "$(dirname "$0")/../../tools/dev/virtual_display.sh"
start_scratch_run

fail() {
  echo "FAIL: $*"
  exit 1
}

# ---- The package, built from a copy of the tree ----
"$source/packaging/build_package.sh" "$work/src" >/dev/null || fail "the package could not be built"
arch=$(dpkg --print-architecture)
deb="$work/src/quadrivo_${version}_$arch.deb"
changes="$work/src/quadrivo_${version}_$arch.changes"
buildinfo="$work/src/quadrivo_${version}_$arch.buildinfo"
for f in "$deb" "$changes" "$buildinfo"; do
  [ -f "$f" ] || fail "no $(basename "$f") among: $(ls "$work/src")"
done

# lintian on the .changes checks the .deb and the .buildinfo it lists; informational tags are
# shown (docs/testing.md says why each is left), errors and warnings fail.
lintian --pedantic -I --tag-display-limit 0 "$changes" >"$work/lintian.txt" 2>&1 ||
  { cat "$work/lintian.txt"; fail "lintian did not run through"; }
grep -v '^N: ' "$work/lintian.txt" | sed 's/^/lintian: /' || true
! grep -q '^[EW]: ' "$work/lintian.txt" || fail "lintian reports errors or warnings"

field() { dpkg-deb --field "$deb" "$1"; }
expect_field() {
  local got
  got=$(field "$1")
  [ "$got" = "$2" ] || fail "control field $1 is '$got', not '$2'"
}
expect_field Package quadrivo
expect_field Version "$version"
expect_field Section games
depends=$(field Depends)
for p in libc6 libstdc++6 libpng16-16 libsdl2-2.0-0; do
  [[ ", $depends," == *", $p"[\ ,]* ]] || fail "Depends ($depends) does not name $p"
done

# ---- The files, unpacked into a root whose path has a blank in it ----
root="$work/installed root"
mkdir -p "$root"
dpkg-deb -x "$deb" "$root"
usr="$root/usr"
data="$usr/share/games/quadrivo"

data_files=(EGAVGA.BGI LITT.CHR HERSHEY.TXT quadrivo.pie quadrivo.ico win.ico arrow1.ico arrow2.ico
  jaque.ico jMate.ico quadrivo.bar credits.log)
for f in "${data_files[@]}"; do
  cmp -s "$data/$f" "$build/dist/$f" || fail "usr/share/games/quadrivo/$f is missing or differs from the built one"
done
for path in "$data"/* "$data"/.[!.]*; do
  [ -e "$path" ] || continue
  printf '%s\n' "${data_files[@]}" | grep -qxF "${path##*/}" ||
    fail "usr/share/games/quadrivo holds ${path##*/}, which the program does not read"
done

programs=(quadrivo-headless quadrivo)
for p in "${programs[@]}"; do
  [ -x "$usr/games/$p" ] || fail "usr/games/$p is missing or not executable"
  [ -x "$usr/lib/games/quadrivo/$p" ] || fail "usr/lib/games/quadrivo/$p is missing or not executable"
  page="$usr/share/man/man6/$p.6.gz"
  [ -f "$page" ] || fail "no manual page usr/share/man/man6/$p.6.gz"
  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man warns about $p.6: $warnings"
  lexgrog "$page" | grep -q ": \"$p - " || fail "lexgrog finds no name in $p.6: $(lexgrog "$page")"
  zgrep -q '/usr/share/games/quadrivo' "$page" || fail "$p.6 does not name the installed data folder"
done
[ -f "$usr/share/doc/quadrivo/copyright" ] || fail "no usr/share/doc/quadrivo/copyright"

app_id=org.quadrivo.quadrivo
entry="$usr/share/applications/$app_id.desktop"
metainfo="$usr/share/metainfo/$app_id.metainfo.xml"
[ -f "$entry" ] || fail "no desktop entry usr/share/applications/$app_id.desktop"
[ -f "$metainfo" ] || fail "no metainfo usr/share/metainfo/$app_id.metainfo.xml"
# The entry starts an installed command and names the installed icon.
exec_command=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
[ -n "$exec_command" ] && [ -x "$usr/games/$exec_command" ] || fail "Exec=$exec_command is not an installed command"
[ "$(sed -n 's/^Icon=//p' "$entry")" = quadrivo ] || fail "Icon= does not name the installed quadrivo.png"
desktop-file-validate "$entry" || fail "desktop-file-validate rejects the desktop entry"
# Offline: only the screenshot's address cannot be checked here.
appstreamcli validate --pedantic --no-net "$metainfo" >"$work/appstream.txt" 2>&1 ||
  { cat "$work/appstream.txt"; fail "appstreamcli rejects the metainfo"; }
! grep -q '^[EWIP]: ' "$work/appstream.txt" || { cat "$work/appstream.txt"; fail "appstreamcli has remarks"; }
grep -qF "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
  fail "the metainfo does not launch $app_id.desktop"

# Every icon is the 16 x 16 picture scaled by a whole number, with clear and opaque pixels.
icons="$usr/share/icons/hicolor"
small="$icons/16x16/apps/quadrivo.png"
for size in 16 32 48 64 128 256; do
  icon="$icons/${size}x$size/apps/quadrivo.png"
  [ -f "$icon" ] || fail "no icon usr/share/icons/hicolor/${size}x$size/apps/quadrivo.png"
  got=$(/usr/bin/convert "$icon" -format '%w %h %A' info:)
  case $got in "$size $size "[Bb]lend|"$size $size "[Tt]rue) ;; *) fail "the $size px icon is '$got', not $size x $size with alpha" ;; esac
  alpha=$(/usr/bin/convert "$icon" -alpha extract -format '%[fx:minima] %[fx:maxima]' info:)
  [ "$alpha" = "0 1" ] || fail "the $size px icon's alpha ranges over '$alpha', not clear and opaque pixels"
  /usr/bin/convert "$small" -scale "$((size * 100 / 16))%" "png32:$work/scaled.png"
  differ=$(/usr/bin/compare -metric AE "$work/scaled.png" "$icon" null: 2>&1) || true
  [ "$differ" = 0 ] || fail "the $size px icon is not the 16 px one scaled $((size / 16)) times ($differ pixels differ)"
done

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

check_e4_run direct "$usr/lib/games/quadrivo/quadrivo-headless" --dir "$data" "$work/e4.txt"

# The launcher, through a symbolic link on the PATH, from a directory without the data.
mkdir -p "$work/links"
for p in "${programs[@]}"; do ln -s "$usr/games/$p" "$work/links/$p"; done
check_e4_run launcher env PATH="$work/links:$PATH" quadrivo-headless "$work/e4.txt"

# A launcher without its data folder says so instead of starting the program.
mkdir -p "$work/lonely/games"
cp "$usr/games/quadrivo-headless" "$work/lonely/games/"
code=0
"$work/lonely/games/quadrivo-headless" "$work/e4.txt" >/dev/null 2>"$work/lonely.err" || code=$?
[ "$code" = 1 ] && grep -q "data folder .* is missing" "$work/lonely.err" ||
  fail "a launcher without data: exit code $code, '$(cat "$work/lonely.err")'"

# ---- The game's launcher on a virtual X server, from another directory ----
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

# The window's icon is the installed 64 px icon: width, height, then one 0xAARRGGBB a pixel.
window_icon=$(xprop -id "$window" -notype -f _NET_WM_ICON 32c _NET_WM_ICON | sed 's/^[^=]*= *//; s/, */ /g')
expected_icon="64 64 $(/usr/bin/convert "$icons/64x64/apps/quadrivo.png" -depth 8 rgba:- | od -An -v -tu1 -w4 |
  awk '{ printf "%s%.0f", (NR > 1 ? " " : ""), (($4 * 256 + $1) * 256 + $2) * 256 + $3 }')"
[ "$window_icon" = "$expected_icon" ] ||
  fail "the window's _NET_WM_ICON is not the 64 px icon: '$(printf '%.60s' "$window_icon")...'"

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
echo "PASS: package built the Debian way and lintian-clean; files, manual pages, desktop entry,"
echo "metainfo, icons, headless runs, and the game started by its launcher with its window icon"
