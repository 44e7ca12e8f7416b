#!/usr/bin/env bash
# The layer check on small trees of one file each: what it lets through and what it refuses,
# with the refused include named in its report.
#   check_layers_test.sh SOURCE_ROOT
set -euo pipefail
check="$1/tools/dev/check_layers.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
# case FILE INCLUDE-LINE EXPECTED(pass|fail)
case_of() {
  local file=$1 line=$2 expected=$3 tree="$work/tree" out status
  rm -rf "$tree"
  mkdir -p "$tree/$(dirname "$file")"
  printf '%s\n' "$line" >"$tree/$file"
  out=$("$check" "$tree" 2>&1) && status=pass || status=fail
  if [ "$status" != "$expected" ]; then
    echo "FAIL: $file with '$line': the check says $status, not $expected: $out"
    failures=$((failures + 1))
  elif [ "$status" = fail ] && ! grep -qF "includes $(tr -d '"' <<<"${line#\#include }")" <<<"$out"; then
    echo "FAIL: $file with '$line': the report does not name the include: $out"
    failures=$((failures + 1))
  fi
}

case_of game/a.cpp '#include <cstdint>' pass
case_of toolbar/a.cpp '#include <string_view>' pass
case_of platform/pc/a.cpp '#include <fstream>' pass
case_of hosts/sdl/a.cpp '#include <thread>' pass
case_of shell/a.cpp '#include "game/state.h"' pass
case_of game/a.cpp '#include <fstream>' fail
case_of shell/a.cpp '#include <thread>' fail
case_of devices/a.h '#include <chrono>' fail
case_of common/a.cpp '#include <cstdio>' fail
case_of toolkit/a.cpp '#include <unistd.h>' fail
case_of platform/a.h '#include <array>' fail
case_of common/a.cpp '#include "game/board.h"' fail
case_of game/a.cpp '#include "platform/pc/vga.h"' fail

[ $failures -eq 0 ] && echo "the layer check lets through and refuses what it should"
exit $((failures > 0))
