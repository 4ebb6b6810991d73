#!/usr/bin/env bash
# Sets up a fresh Debian 12 or Debian 13 machine for the switch tester, builds it, then
# either starts it ("run"), runs the whole test suite ("test"), runs the unit group only
# ("unit") or makes its Debian packages ("package"). "test" then (with POCHI_DEBIAN13=1)
# builds and runs the unit group in a clean Debian 13 root, runs the unit and x11 tests
# again in a build with AddressSanitizer and UndefinedBehaviorSanitizer, and every fuzz
# target for a while.
# "test-debian13" makes a clean Debian 13 root with mmdebstrap and runs "test" inside it
# ("test-debian13 unit": "unit" inside it). Each stage's wall time is printed as it ends,
# and all of them at the end.
set -euo pipefail

mode=${1:-run}
case "$mode" in
  run|test|unit|package|test-debian13) ;;
  *) echo "usage: $0 run|test|unit|package|test-debian13 [unit]" >&2; exit 2 ;;
esac

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$top/build"
# CI uses every core; CTEST_PARALLEL_LEVEL and CMAKE_BUILD_PARALLEL_LEVEL set fewer on a
# shared machine.
cores=${CTEST_PARALLEL_LEVEL:-$(nproc)}
fuzz_seconds=30

stage=
stage_start=0
timings=()
begin_stage() {
  end_stage
  stage=$1
  stage_start=$SECONDS
  echo "== $stage"
}
end_stage() {
  [ -n "$stage" ] || return 0
  local took=$((SECONDS - stage_start))
  timings+=("$(printf '%-18s %3d:%02d' "$stage" $((took / 60)) $((took % 60)))")
  echo "== $stage: $took s"
  stage=
}
print_timings() {
  local status=$?
  [ -n "$stage" ] && [ "$status" != 0 ] && stage="$stage (failed)"
  end_stage
  echo "Wall time of each stage:"
  printf '  %s\n' "${timings[@]}"
}
trap print_timings EXIT

begin_stage apt

build_packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev libgl-dev libsdl2-dev libjpeg62-turbo-dev libx11-dev libxtst-dev libevdev-dev
  qt6-charts-dev
  qt6-translations-l10n fonts-ipafont-gothic xdg-utils librsvg2-bin
  libqt6sql6-sqlite
)
package_packages=(dpkg-dev debhelper build-essential file binutils)
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb openbox xdotool x11-utils imagemagick umockdev libumockdev-dev
  dbus-daemon dbus-bin at-spi2-core python3 python3-gi gir1.2-atspi-2.0 python3-pyatspi
  desktop-file-utils appstream lintian devscripts util-linux "${package_packages[@]}"
  poppler-utils clang-format-19 x11-xserver-utils
)
# Beyond the unit group: the sanitizers' and fuzz targets' compiler, the Wayland compositors
# and the VM the vm group boots.
suite_packages=(
  clang libclang-rt-dev
  weston xwayland qt6-wayland
  qemu-system-x86 linux-image-amd64 busybox-static udev seatd sway wev libinput-tools
)
# The Debian 13 root, made from Debian's archive as apt reaches it here.
debian13_packages=(mmdebstrap util-linux)
# packages_for MODE: what MODE needs installed.
packages_for() {
  local list=("${build_packages[@]}")
  case $1 in
    test) list+=("${test_packages[@]}" "${suite_packages[@]}") ;;
    unit) list+=("${test_packages[@]}") ;;
    package) list+=("${package_packages[@]}") ;;
  esac
  printf '%s\n' "${list[@]}"
}
inside_debian13=${POCHI_IN_DEBIAN13:-}
case $mode in
  test-debian13) packages=("${debian13_packages[@]}") ;;
  *) mapfile -t packages < <(packages_for "$mode")
    [ "$mode" != test ] || [ "${POCHI_DEBIAN13:-}" != 1 ] || packages+=("${debian13_packages[@]}") ;;
esac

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

# The Debian 13 root: made by debian13_root MODE (with what MODE needs), then entered by
# in_debian13 MODE, which runs this command's MODE there as root, with no terminal, on a
# clean copy of the source, as a newcomer's machine would run it.
debian13=$top/build-debian13
debian13_root() {
  [ "$(id -u)" = 0 ] || { echo "$0 test-debian13: run as root (it mounts and chroots)" >&2; exit 1; }
  local needed
  needed=$(packages_for "$1" | paste -sd, -)
  rm -rf "$debian13"
  mkdir -p "$debian13"
  mmdebstrap --quiet --variant=apt --include="ca-certificates,$needed" trixie "$debian13"
  mkdir -p "$debian13/src"
  if git -C "$top" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    (cd "$top" && git ls-files -z --cached --others --exclude-standard |
      while IFS= read -r -d '' name; do [ -e "$name" ] && printf '%s\0' "$name"; done |
      tar --null -T - -cf -) | tar -C "$debian13/src" -xf -
  else
    tar -C "$top" --exclude='./build*' -cf - . | tar -C "$debian13/src" -xf -
  fi
}
in_debian13() {
  # The kernel's file systems and devices the tests use, gone again with the root's run.
  unshare --mount --propagation private -- bash -euc '
    root=$1; shift
    mount -t proc proc "$root/proc"
    mount --rbind /sys "$root/sys"
    mount --rbind /dev "$root/dev"
    mount -t tmpfs tmpfs "$root/tmp"
    mount -t tmpfs tmpfs "$root/run"
    cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
    exec chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
      LANG=C.UTF-8 CI="${CI:-}" CTEST_PARALLEL_LEVEL="${CTEST_PARALLEL_LEVEL:-}" \
      CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-}" POCHI_IN_DEBIAN13=1 \
      POCHI_UNIT_EXCLUDE="${POCHI_UNIT_EXCLUDE:-}" \
      bash /src/tools/setup.sh "$@" </dev/null' - "$debian13" "$@"
}

if [ "$mode" = test-debian13 ]; then
  begin_stage "debian 13 root"
  debian13_root "${2:-test}"
  begin_stage "debian 13 ${2:-test}"
  in_debian13 "${2:-test}"
  exit
fi

# With POCHI_DEBIAN13=1 the test command builds and runs the unit group in a Debian 13 root
# as well; the root is made while this machine builds and tests: it mostly waits for downloads.
debian13_stage=false
if [ "$mode" = test ] && [ -z "$inside_debian13" ] && [ "${POCHI_DEBIAN13:-}" = 1 ]; then
  if [ "$(id -u)" = 0 ]; then
    debian13_stage=true
    mkdir -p "$build"
    debian13_root unit >"$build/debian13-root.log" 2>&1 &
    debian13_maker=$!
  else
    echo "note: the Debian 13 stage needs root (sudo bash tools/setup.sh test-debian13 unit)"
  fi
fi

if [ "$mode" = package ]; then
  # A build of its own, from a clean copy of the source, without the tests.
  begin_stage package
  bash "$top/packaging/build-deb.sh" "$top/build-package"
  exit
fi

tests=OFF
if [ "$mode" = test ] || [ "$mode" = unit ]; then
  tests=ON
fi
if [ "$mode" = test ]; then
  # First, as it takes seconds: a file not in the tree's style fails the run before the build.
  begin_stage format
  bash "$top/tools/check-format.sh"
fi
begin_stage configure
cmake -S "$top" -B "$build" -G Ninja -DPOCHI_TESTS=$tests -DPOCHI_BENCH=$tests >/dev/null
begin_stage build
cmake --build "$build"

if [ "$mode" = run ]; then
  print_timings
  trap - EXIT
  exec "$build/PochiponSW/PochiponSW"
fi
begin_stage tests
# A test that fails runs once more before the run fails: a few x11 tests, started many at a
# time on a loaded machine, fail now and then without a failed assertion.
if [ "$mode" = unit ]; then
  ctest --test-dir "$build" -L '^unit$' ${POCHI_UNIT_EXCLUDE:+-E "$POCHI_UNIT_EXCLUDE"} \
    --output-on-failure -j"$cores" --repeat until-pass:2
  exit
fi
ctest --test-dir "$build" --output-on-failure -j"$cores" --repeat until-pass:2

# The build and the unit group on Debian 13 as well (the whole suite there, with the
# sanitizers and the fuzz targets, is "test-debian13").
if [ "$debian13_stage" = true ]; then
  begin_stage "debian 13 unit"
  if ! wait "$debian13_maker"; then
    tail -n 40 "$build/debian13-root.log"
    echo "the Debian 13 root could not be made" >&2
    exit 1
  fi
  # The package test builds the package twice more: there it is left to test-debian13.
  POCHI_UNIT_EXCLUDE='^packaging_deb_package_test$' in_debian13 unit
fi

# The sanitizers and the fuzz targets each need a build folder of their own; libFuzzer
# comes with clang.
begin_stage "sanitizer build"
cmake -S "$top" -B "$top/build-sanitize" -G Ninja -DPOCHI_SANITIZE=ON -DPOCHI_TESTS=ON \
  -DPOCHI_BENCH=OFF >/dev/null
cmake --build "$top/build-sanitize"
begin_stage "sanitizer tests"
# The package test builds the package from the source, in folders of its own and without
# the sanitizers: it ran with the suite already.
ctest --test-dir "$top/build-sanitize" -L '^(unit|x11)$' -E '^packaging_deb_package_test$' \
  --output-on-failure -j"$cores" --repeat until-pass:2

begin_stage fuzz
CC=clang CXX=clang++ cmake -S "$top" -B "$top/build-fuzz" -G Ninja -DPOCHI_FUZZ=ON \
  -DPOCHI_TESTS=OFF -DPOCHI_BENCH=OFF >/dev/null
cmake --build "$top/build-fuzz" --target pochi_fuzz_targets
bash "$top/fuzz/run.sh" "$top/build-fuzz" "$fuzz_seconds"
