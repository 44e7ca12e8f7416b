#!/usr/bin/env bash
# Builds the browser version of the game into one static folder, NATIVE/web (build/web for the
# default native build), that any static file server serves.
#
# usage: tools/dev/build_web.sh [-j JOBS] [NATIVE_BUILD_DIR]
#   JOBS              the build's jobs (default: CMAKE_BUILD_PARALLEL_LEVEL's, below)
#   NATIVE_BUILD_DIR  a native build of this tree (default: build, the one of ./run and ./test).
#                     Its generators, data files and headless tool are built first: they run on
#                     this machine, the browser build preloads the data files they make, and the
#                     headless tool draws the program's first screen for the page.
# QUADRIVO_WEB_BUILD  the Emscripten build folder (default: build-web).
# CMAKE_BUILD_PARALLEL_LEVEL  the build's jobs (default: one per processor).
#
# Needs Debian's emscripten besides the native build's packages; brotli (the .br files beside
# the page's) and terser (page.js and the loader minified) are used where they are installed:
#   apt-get install --no-install-recommends emscripten brotli terser
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
# One job per processor, or the build's standard variable on a shared machine, or -j.
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc 2>/dev/null || echo 2)}
case "${1:-}" in
  -j) jobs=$2; shift 2 ;;
  -j*) jobs=${1#-j}; shift ;;
esac
native=$(realpath -m "${1:-$root/build}")
web_build=$(realpath -m "${QUADRIVO_WEB_BUILD:-$root/build-web}")
web_dir=$native/web

if ! command -v emcmake >/dev/null 2>&1; then
  echo "build_web.sh: emcmake not found; install Debian's emscripten:" >&2
  echo "  apt-get install --no-install-recommends emscripten" >&2
  exit 1
fi

if [ ! -f "$native/CMakeCache.txt" ]; then
  if [ "$native" = "$root/build" ]; then
    (cd "$root" && cmake --preset default >/dev/null)
  else
    cmake -S "$root" -B "$native" -DQUADRIVO_SDL=OFF -DQUADRIVO_TESTS=OFF >/dev/null
  fi
fi
cmake --build "$native" -j "$jobs" \
  --target quadrivo_bitmap_font_to_inc quadrivo_make_icon quadrivo_pictures quadrivo_library_files \
  quadrivo-headless >/dev/null

# emcc's optimiser loads Node modules that Debian keeps there.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S "$root" -B "$web_build" -DCMAKE_BUILD_TYPE=Release \
  -DQUADRIVO_SDL=OFF -DQUADRIVO_TESTS=OFF \
  -DQUADRIVO_NATIVE_BUILD="$native" -DQUADRIVO_WEB_DIR="$web_dir" >/dev/null
cmake --build "$web_build" -j "$jobs"
echo "The page is in $web_dir"
