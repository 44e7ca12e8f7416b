#!/usr/bin/env bash
# The browser build is reproducible: a second clean build of this tree, in folders of its own,
# gives the same files as the page folder of NATIVE_BUILD_DIR, byte for byte, and no file of
# either names a folder of the machine it was built on.
#
# usage: tests/web/check_reproducible_build.sh [NATIVE_BUILD_DIR]   (default: build)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
native=$(realpath -m "${1:-$root/build}")
scratch=$(mktemp -d /tmp/quadrivo-reproducible.XXXXXX)
trap 'rm -rf "$scratch"' EXIT

log=$scratch/log
build() {
  if ! QUADRIVO_WEB_BUILD=$2 "$root/tools/dev/build_web.sh" "$1" >"$log" 2>&1; then
    cat "$log" >&2
    echo "check_reproducible_build.sh: the web build in $1 failed" >&2
    exit 1
  fi
}
build "$native" "$root/build-web"
build "$scratch/native" "$scratch/web-build"

failed=0
cd "$scratch/native/web"
for file in *; do
  if ! cmp -s "$file" "$native/web/$file"; then
    echo "check_reproducible_build.sh: $file differs between the two builds" >&2
    failed=1
  fi
done
for folder in "$root" "$native" "$scratch"; do
  if named=$(grep -rlF "$folder" . "$native/web"); then
    echo "check_reproducible_build.sh: these files name $folder:" $named >&2
    failed=1
  fi
done
[ "$failed" -eq 0 ] && echo "The two builds' $(ls | wc -l) files are identical and name no folder"
exit "$failed"
