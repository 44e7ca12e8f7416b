#!/usr/bin/env bash
# The format check: every C++ source of the project's own folders is as clang-format (with
# the root .clang-format) would write it. Regions between `// clang-format off` and
# `// clang-format on` are left as they stand.
#   check_format.sh [SOURCE_ROOT]   prints each file that is off and exits 1 if any.
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
cd "$root"

# The source folders only, so that build trees, a package build's copy and npm's modules are
# never read.
folders=(bench common devices game hosts platform screen shell tests toolbar toolkit tools)
mapfile -t files < <(find "${folders[@]}" -name node_modules -prune -o -type f \
  \( -name '*.cpp' -o -name '*.h' \) -print | sort)

# One run over them all; each place off the format is reported as FILE:LINE:COLUMN: error.
report=$(clang-format --dry-run -Werror "${files[@]}" 2>&1) && status=0 || status=$?
if [ $status -ne 0 ]; then
  off=$(sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: .*/\1/p' <<<"$report" | sort -u)
  [ -n "$off" ] || { echo "$report"; exit 1; }  # clang-format itself failed
  while IFS= read -r file; do echo "$file is off the format (clang-format -i $file)"; done <<<"$off"
  exit 1
fi
echo "all ${#files[@]} C++ sources are formatted"
