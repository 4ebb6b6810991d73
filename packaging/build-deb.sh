#!/usr/bin/env bash
# Builds the Debian package as Debian builds its packages: the compiler and linker flags
# of dpkg-buildflags with every hardening feature, no tests, and SOURCE_DATE_EPOCH taken
# from the change log, so that two builds of one source tree are the same byte for byte.
# Usage: build-deb.sh BUILD-FOLDER [CMAKE-OPTION...]   (leaves the .deb in BUILD-FOLDER)
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(realpath -m "$1")
shift

# dpkg-buildflags maps the folder it runs in out of the paths the compiler records.
cd "$top"
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
eval "$(dpkg-buildflags --export=sh)"
# CMake reads no CPPFLAGS: the preprocessor flags (FORTIFY_SOURCE) go with the compiler's.
export CFLAGS="$CFLAGS $CPPFLAGS" CXXFLAGS="$CXXFLAGS $CPPFLAGS"
# The build folder's own paths (generated sources) are mapped out as well.
export CFLAGS="$CFLAGS -ffile-prefix-map=$build=." CXXFLAGS="$CXXFLAGS -ffile-prefix-map=$build=."
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  released=$(sed -n 's/^ -- .*  //p' packaging/changelog.in | head -n1)
  SOURCE_DATE_EPOCH=$(date -d "$released" +%s)
fi
export SOURCE_DATE_EPOCH

cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=None \
  -DPOCHI_TESTS=OFF -DPOCHI_BENCH=OFF "$@" >/dev/null
cmake --build "$build"
cd "$build" && cpack -G DEB
