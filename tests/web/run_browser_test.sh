#!/usr/bin/env bash
# The browser test: builds the page folder if needed (tools/dev/build_web.sh) and the headless
# tool whose screens the page's are compared with, installs playwright-core, axe, the
# measuring peer's board and its bundler into tests/web/node_modules from package-lock.json if
# missing, finds Debian's chromium, and plays in the page served on 127.0.0.1 (browser_test.mjs,
# page_test.mjs, read_aloud_test.mjs, sound_test.mjs, replay_test.mjs; browser_test.mjs and
# replay_test.mjs again with the program for browsers without JavaScript promise integration;
# then the figures beside the peer board, peer_test.mjs).
#
# usage: tests/web/run_browser_test.sh [NATIVE_BUILD_DIR]   (default: build; the page is in
#        NATIVE_BUILD_DIR/web, the test's screenshots go to NATIVE_BUILD_DIR/web-test)
# QUADRIVO_CHROMIUM  the browser to use (default: chromium on the PATH, else /usr/bin/chromium)
#
# Debian packages a fresh machine needs besides the native build's:
#   emscripten brotli chromium, and nodejs npm where Node.js and npm are not on the machine already
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
native=$(realpath -m "${1:-$root/build}")

log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! "$root/tools/dev/build_web.sh" "$native" >"$log" 2>&1 ||
   ! cmake --build "$native" --target quadrivo-headless >"$log" 2>&1; then
  cat "$log" >&2
  echo "run_browser_test.sh: the web build failed" >&2
  exit 1
fi

for package in playwright-core @axe-core/playwright chessground esbuild; do
  if [ ! -f "$here/node_modules/$package/package.json" ]; then
    (cd "$here" && npm ci --no-audit --no-fund --loglevel=error)
    break
  fi
done

chromium=${QUADRIVO_CHROMIUM:-$(command -v chromium || echo /usr/bin/chromium)}
if [ ! -x "$chromium" ]; then
  echo "run_browser_test.sh: no chromium found (apt-get install chromium)" >&2
  exit 1
fi

cd "$here"
node --test-reporter=spec "$here/browser_test.mjs" \
  --dir "$native/web" --chromium "$chromium" --shots "$native/web-test"
node --test-reporter=spec "$here/page_test.mjs" \
  --dir "$native/web" --native "$native" --chromium "$chromium" --shots "$native/web-test"
node --test-reporter=spec "$here/read_aloud_test.mjs" \
  --dir "$native/web" --native "$native" --chromium "$chromium"
node --test-reporter=spec "$here/sound_test.mjs" \
  --dir "$native/web" --native "$native" --chromium "$chromium"
node --test-reporter=spec "$here/replay_test.mjs" \
  --dir "$native/web" --native "$native" --chromium "$chromium"
# The program for browsers that cannot suspend it themselves, played and replayed the same.
QUADRIVO_WITHOUT_JSPI=1 node --test-reporter=spec "$here/browser_test.mjs" \
  --dir "$native/web" --chromium "$chromium"
QUADRIVO_WITHOUT_JSPI=1 QUADRIVO_REPLAY_SEEDS=5,6,7,8 node --test-reporter=spec "$here/replay_test.mjs" \
  --dir "$native/web" --native "$native" --chromium "$chromium"
exec node --test-reporter=spec "$here/peer_test.mjs" --dir "$native/web" --chromium "$chromium"
