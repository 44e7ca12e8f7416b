#!/usr/bin/env bash
# Builds the Debian package the Debian way: copies the source tree (the files git knows, or
# everything but the build folders outside a git checkout) into OUTPUT_DIR/quadrivo, replacing
# what is there, and runs dpkg-buildpackage in the copy without the tests, so nothing is written
# beside the checkout. The .deb, .changes and .buildinfo land in OUTPUT_DIR, the build's
# messages in OUTPUT_DIR/build.log.
# Usage: packaging/build_package.sh OUTPUT_DIR
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: $0 OUTPUT_DIR" >&2
  exit 2
fi
source=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$1"
output=$(cd "$1" && pwd)
copy="$output/quadrivo"
case $copy/ in "$source"/*) echo "$0: OUTPUT_DIR must lie outside the source tree" >&2; exit 2 ;; esac

rm -rf "$copy"
mkdir -p "$copy"
if git -C "$source" rev-parse --show-toplevel >/dev/null 2>&1; then
  # Tracked and new files; a tracked file deleted in the checkout is left out.
  (cd "$source" && git ls-files -z --cached --others --exclude-standard |
    xargs -0 -r sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' sh |
    tar --null -T - -cf -) | tar -C "$copy" -xf -
else
  tar -C "$source" --exclude='./build*' --exclude=node_modules -cf - . | tar -C "$copy" -xf -
fi

# The caller's DEB_BUILD_OPTIONS (parallel=N, ...) are kept; dpkg-buildpackage uses every
# processor unless they say otherwise.
if ! (cd "$copy" && DEB_BUILD_OPTIONS="nocheck ${DEB_BUILD_OPTIONS:-}" \
  dpkg-buildpackage -us -uc -b -Pnocheck) >"$output/build.log" 2>&1; then
  tail -n 40 "$output/build.log" >&2
  echo "$0: dpkg-buildpackage failed; its messages are in $output/build.log" >&2
  exit 1
fi
rm -rf "$copy"
ls "$output"/quadrivo_*.deb
