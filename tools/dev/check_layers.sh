#!/usr/bin/env bash
# The layer check: every project include of every source file must point into a folder its
# layer may use. Layers, top to bottom: the hosts, the program, the platform interface, and
# the virtual PC that implements the interface beside the program (never above it).
#   check_layers.sh [SOURCE_ROOT]   prints each include across a layer and exits 1 if any.
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
cd "$root"

# What each folder may include of the project's headers, besides itself. The
# program's folders follow their link targets: common and devices at the bottom, then the
# toolkit, the game with its screen, the toolbar, and the shell on top.
interface="platform"
declare -A allowed=(
  [platform]="$interface"
  [platform/pc]="$interface platform/pc"
  [common]="$interface"
  [devices]="$interface"
  [toolkit]="$interface common devices"
  [game]="$interface common devices toolkit screen"
  [screen]="$interface common devices toolkit game"
  [toolbar]="$interface common devices toolkit"
  [shell]="$interface common devices toolkit game screen toolbar"
  [hosts/sdl]="$interface platform/pc shell/program.h"
  [hosts/headless]="$interface platform/pc shell/program.h"
  [hosts/web]="$interface platform/pc shell/program.h"
)

# The standard headers the program and the platform interface may include: computation only
# (<cstdlib> for atexit). Files, threads, clocks and the rest of the
# world are the hosts' and the virtual PC's: the program reaches them through the interface.
# The hosts and the virtual PC may include any standard or system header.
program_std="algorithm array bit cstddef cstdint cstdlib cstring new string string_view"
declare -A std_allowed=(
  [platform]="cstddef cstdint string string_view"
  [common]=$program_std [devices]=$program_std [toolkit]=$program_std [game]=$program_std
  [screen]=$program_std [toolbar]=$program_std [shell]=$program_std
)

may_include_std() {  # folder header
  [ -z "${std_allowed[$1]+set}" ] && return 0
  local entry
  for entry in ${std_allowed[$1]}; do [ "$entry" = "$2" ] && return 0; done
  return 1
}

# The folder an included path points into: platform/pc/x.h is in platform/pc, platform/x.h
# in platform (the interface), hosts/sdl/x.h in hosts/sdl, game/x.h in game.
target_folder() {
  case $1 in
    platform/pc/*) echo platform/pc ;;
    platform/*) echo platform ;;
    hosts/*/*) echo "${1%/*}" | cut -d/ -f1-2 ;;
    */*) echo "${1%%/*}" ;;
    *) echo "" ;;
  esac
}

may_include() {  # folder included-path
  local folder=$1 path=$2 target
  target=$(target_folder "$path")
  [ -z "$target" ] && return 0  # a generated file beside the source (default_font.inc)
  [ "$target" = "$folder" ] && return 0
  local entry
  for entry in ${allowed[$folder]}; do
    [ "$entry" = "$target" ] || [ "$entry" = "$path" ] && return 0
  done
  return 1
}

# Inside the virtual PC each device stands on the ones below it and never calls up: the bus
# (with the host interface and UTF-8) and the frame's damage at the bottom, the frame above the
# VGA and the mouse driver it composes, the power-on of the whole machine on top.
declare -A pc_level=(
  [host]=0 [utf8]=0 [tone_log]=0 [output_file]=0 [screen_size]=0 [bus]=1 [frame_damage]=1
  [timer]=2 [input_timeline]=2 [vga]=3 [speaker]=3 [speaker_synthesis]=3 [console]=3
  [screen_texts]=4 [mouse_driver]=4 [dos]=4 [heap]=5 [keyboard]=5 [frame]=5 [line_input]=6
  [key_names]=6 [graph]=7 [graphics]=7 [session_recording]=7 [machine]=8
)
pc_unit() {  # path -> the device it belongs to (the graphics library counts as one)
  case $1 in
    platform/pc/graphics/*) echo graphics ;;
    *) local name=${1##*/}; echo "${name%.*}" ;;
  esac
}
pc_order_ok() {  # file included-path
  local from to
  from=$(pc_unit "$1") to=$(pc_unit "$2")
  [ "$from" = "$to" ] && return 0
  [ -n "${pc_level[$from]:-}" ] && [ -n "${pc_level[$to]:-}" ] || return 1
  [ "${pc_level[$to]}" -lt "${pc_level[$from]}" ] || [ "${pc_level[$from]}${pc_level[$to]}" = 77 ]
}

status=0
for folder in "${!allowed[@]}"; do
  [ -d "$folder" ] || continue
  depth=()
  # platform's own files are the interface headers directly in it; platform/pc is its own layer.
  [ "$folder" = platform ] && depth=(-maxdepth 1)
  while IFS= read -r file; do
    while IFS= read -r path; do
      if ! may_include "$folder" "$path"; then
        echo "$file includes $path: $folder may include only: ${allowed[$folder]}"
        status=1
      elif [ "$folder" = platform/pc ] && [[ $path == platform/pc/* ]] && ! pc_order_ok "$file" "$path"; then
        echo "$file includes $path: the virtual PC's devices include only those below them (a new one needs its level in pc_level here)"
        status=1
      fi
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
    while IFS= read -r header; do
      if ! may_include_std "$folder" "$header"; then
        echo "$file includes <$header>: $folder may include only these standard headers: ${std_allowed[$folder]}"
        status=1
      fi
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*<\([^>]*\)>.*/\1/p' "$file")
  done < <(find "$folder" "${depth[@]}" -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
done
[ $status -eq 0 ] && echo "every include stays inside its layer"
exit $status
