# Shared set-up of ./run and ./test: the Debian packages the build needs, installed when
# missing (as root with apt-get, or through sudo when it needs no password), and the
# configure step. Sourced, not run.

QUADRIVO_PACKAGES=(
  build-essential cmake pkg-config
  libsdl2-dev libx11-dev libxext-dev libpng-dev libgtest-dev
)
# Only the tests use these: a virtual X server for the window's test, a window manager, a
# Wayland compositor with XWayland and the X screen saver's query for the window's desktops,
# Emscripten, brotli, terser and Chromium for the browser build and its test, for the package's
# test the Debian package tools and the checkers of what it installs (lintian, desktop entry,
# AppStream, manual pages, window icon), clang-format for the format check, the X extensions'
# libraries of the figures' probe and of the pointer's test, the session bus's launcher that
# the window must not start, and a sound server for the window's sound tests with the Python
# modules of their probe.
QUADRIVO_TEST_PACKAGES=(xvfb xdotool imagemagick openbox weston xwayland python3-xlib emscripten
  brotli terser chromium desktop-file-utils debhelper lintian appstream man-db x11-utils
  clang-format libxdamage-dev libxtst-dev libxfixes-dev dbus-x11 pulseaudio pulseaudio-utils
  python3-numpy)
# Node and npm drive the browser test; Debian's own only where no node is installed already
# (Debian's npm conflicts with a node installed from elsewhere).
if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
  QUADRIVO_TEST_PACKAGES+=(nodejs npm)
fi

missing_packages() {
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || echo "$p"
  done
}

ensure_packages() {
  local missing
  missing=$(missing_packages "$@")
  [ -z "$missing" ] && return 0
  local apt=(apt-get)
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
      apt=(sudo apt-get)
    else
      echo "Quadrivo needs these Debian packages: $(echo $missing)" >&2
      echo "Install them with: sudo apt-get install --no-install-recommends $(echo $missing)" >&2
      return 1
    fi
  fi
  echo "Installing: $(echo $missing)"
  export DEBIAN_FRONTEND=noninteractive
  "${apt[@]}" update -qq
  # shellcheck disable=SC2086
  "${apt[@]}" install -y -qq --no-install-recommends $missing
}

configure_build() {
  cmake --preset default >/dev/null
}

# The window host without its X11 path, configured as if the X libraries were not installed.
configure_plain_sdl_build() {
  cmake -S . -B build-nox11 -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUADRIVO_X11=OFF \
    -DCMAKE_DISABLE_FIND_PACKAGE_X11=ON >/dev/null
}

# Jobs of the build and of CTest: the standard variables when set (a shared or small machine),
# else one per processor.
processor_count() {
  nproc 2>/dev/null || echo 2
}
build_jobs() {
  echo "${CMAKE_BUILD_PARALLEL_LEVEL:-$(processor_count)}"
}
test_jobs() {
  echo "${CTEST_PARALLEL_LEVEL:-$(processor_count)}"
}
