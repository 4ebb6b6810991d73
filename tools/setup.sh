#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine for the switch tester, builds it, then either
# starts it ("run"), runs the whole test suite ("test") or makes its Debian package
# ("package").
set -euo pipefail

mode=${1:-run}
case "$mode" in
  run|test|package) ;;
  *) echo "usage: $0 run|test|package" >&2; exit 2 ;;
esac

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$top/build"

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev libgl-dev libsdl2-dev libjpeg62-turbo-dev libx11-dev libxtst-dev libevdev-dev
  qt6-translations-l10n fonts-ipafont-gothic xdg-utils librsvg2-bin
  libqt6sql6-sqlite
)
package_packages=(dpkg-dev file)
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb openbox xdotool x11-utils imagemagick umockdev libumockdev-dev
  dbus-daemon dbus-bin at-spi2-core python3 python3-gi gir1.2-atspi-2.0 python3-pyatspi
  desktop-file-utils appstream lintian devscripts util-linux "${package_packages[@]}"
  weston xwayland qt6-wayland
  poppler-utils
  qemu-system-x86 linux-image-amd64 busybox-static udev seatd sway wev libinput-tools
  x11-xserver-utils
)
[ "$mode" = test ] && packages+=("${test_packages[@]}")
[ "$mode" = package ] && packages+=("${package_packages[@]}")

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  install_line="apt-get install -y ${missing[*]}"
  if [ "$(id -u)" = 0 ]; then
    as_root=()
  elif command -v sudo >/dev/null 2>&1; then
    as_root=(sudo)
  else
    echo "Missing packages. Run as root, then run this command again:" >&2
    echo "  apt-get update && $install_line" >&2
    exit 1
  fi
  echo "Installing: ${missing[*]}"
  "${as_root[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
fi

if [ "$mode" = package ]; then
  # A build of its own, without the tests, so the test build keeps its settings.
  exec bash "$top/packaging/build-deb.sh" "$top/build-package"
fi

tests=OFF
[ "$mode" = test ] && tests=ON
cmake -S "$top" -B "$build" -G Ninja -DPOCHI_TESTS=$tests -DPOCHI_BENCH=$tests >/dev/null
cmake --build "$build"

if [ "$mode" = run ]; then
  exec "$build/PochiponSW/PochiponSW"
fi
ctest --test-dir "$build" --output-on-failure -j2
