#!/usr/bin/env bash
# The Debian package CPack makes: what it holds, what it depends on, and what lintian says.
# Usage: deb_package_test.sh build-folder app-id package record-window-module
set -u
. "$(dirname "$0")/../app/shell_checks.sh"

build=$1
id=$2
package=$3
module=$4

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  fail "cpack -G DEB failed"
  finish
fi
deb=$(ls "$work"/"$package"_*.deb 2>/dev/null | head -n1)
[ -n "$deb" ] || { fail "no $package .deb made"; finish; }
pass "made $(basename "$deb")"

listing=$(dpkg-deb -c "$deb")
for path in \
  ./usr/bin/$package \
  ./usr/lib/$package/PochiponSW \
  ./usr/lib/$package/$module \
  ./usr/lib/$package/1.wav \
  ./usr/lib/$package/1.txt ./usr/lib/$package/8.txt \
  ./usr/lib/$package/HELP/autorun \
  ./usr/lib/$package/HELP/PochiponSwitchMenuSub.html \
  ./usr/share/applications/$id.desktop \
  ./usr/share/metainfo/$id.metainfo.xml \
  ./usr/share/icons/hicolor/scalable/apps/$id.svg \
  ./usr/share/icons/hicolor/48x48/apps/$id.png \
  ./usr/share/icons/hicolor/128x128/apps/$id.png \
  ./usr/share/icons/hicolor/256x256/apps/$id.png \
  ./usr/share/doc/$package/copyright \
  ./usr/share/man/man1/$package.1.gz \
  ./usr/lib/udev/rules.d/70-pochiponsw-uinput.rules; do
  if grep -q " $path\( -> .*\)\?$" <<<"$listing"; then pass "$path"; else fail "$path is not in the package"; fi
done
grep -q "PochiponSW.ini" <<<"$listing" && fail "the package holds a settings file"
grep -q "^-rwxr-xr-x .* ./usr/lib/$package/PochiponSW$" <<<"$listing" || fail "the program is not executable"

depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6widgets6 libqt6gui6 libqt6charts6 libsdl2 libjpeg62-turbo libxtst6 \
    fonts-ipafont-gothic xdg-utils libqt6sql6-sqlite; do
  grep -q "$library" <<<"$depends" && pass "depends on $library" || fail "no dependency on $library: $depends"
done

# Errors fail the package; warnings are shown so that each one is a known one.
lintian --no-cfg --fail-on error --display-level '>=warning' "$deb" >"$work/lintian.log" 2>&1
status=$?
cat "$work/lintian.log"
[ "$status" = 0 ] && pass "lintian: no errors" || fail "lintian found errors"

finish
