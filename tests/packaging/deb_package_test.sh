#!/usr/bin/env bash
# The Debian package as packaging/build-deb.sh makes it, twice from the same source in two
# build folders: the same bytes both times, what it holds and depends on, the hardening
# of the program, and what lintian says with its pedantic checks.
# Usage: deb_package_test.sh source-folder app-id package record-window-module
set -u
. "$(dirname "$0")/../app/shell_checks.sh"

source=$1
id=$2
package=$3
module=$4

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The two builds run side by side, each with half the processors.
jobs=$((($(nproc) + 1) / 2))
for build in first second; do
  CMAKE_BUILD_PARALLEL_LEVEL=$jobs bash "$source/packaging/build-deb.sh" "$work/$build" \
    >"$work/$build.log" 2>&1 &
done
built=true
for build in first second; do
  wait -n || built=false
done
if [ "$built" != true ]; then
  tail -n 30 "$work/first.log" "$work/second.log"
  fail "packaging/build-deb.sh failed"
  finish
fi
deb=$(ls "$work"/first/"$package"_*.deb 2>/dev/null | head -n1)
again=$(ls "$work"/second/"$package"_*.deb 2>/dev/null | head -n1)
[ -n "$deb" ] && [ -n "$again" ] || { fail "no $package .deb made"; finish; }
pass "made $(basename "$deb")"

if cmp -s "$deb" "$again"; then
  pass "two builds are the same byte for byte"
else
  fail "two builds differ"
  diff <(dpkg-deb --ctrl-tarfile "$deb" | tar -tv --full-time) \
    <(dpkg-deb --ctrl-tarfile "$again" | tar -tv --full-time)
  diff <(dpkg-deb -c "$deb") <(dpkg-deb -c "$again")
  for which in first second; do
    mkdir "$work/$which-tree" && dpkg-deb -x "$work/$which/$(basename "$deb")" "$work/$which-tree"
  done
  diff -r "$work/first-tree" "$work/second-tree" | head -n 20
fi
ar t "$deb" | grep -qx 'data.tar.xz' && pass "compressed with xz" || fail "not xz: $(ar t "$deb" | tr '\n' ' ')"

listing=$(dpkg-deb -c "$deb")
expected=(
  ./usr/bin/$package
  ./usr/lib/$package/PochiponSW
  ./usr/lib/$package/$module
  ./usr/lib/$package/1.wav
  ./usr/lib/$package/1.txt ./usr/lib/$package/8.txt
  ./usr/lib/$package/HELP/autorun
  ./usr/lib/$package/HELP/PochiponSwitchMenuSub.html
  ./usr/share/applications/$id.desktop
  ./usr/share/metainfo/$id.metainfo.xml
  ./usr/share/icons/hicolor/scalable/apps/$id.svg
  ./usr/share/doc/$package/copyright
  ./usr/share/doc/$package/changelog.gz
  ./usr/share/doc/$package/README.Debian
  ./usr/share/man/man1/$package.1.gz
  ./usr/lib/udev/rules.d/70-pochiponsw-uinput.rules
)
for size in 16 24 32 48 64 128 256; do
  expected+=(./usr/share/icons/hicolor/${size}x${size}/apps/$id.png)
done
for path in "${expected[@]}"; do
  if grep -q " $path\( -> .*\)\?$" <<<"$listing"; then pass "$path"; else fail "$path is not in the package"; fi
done
grep -q "PochiponSW.ini" <<<"$listing" && fail "the package holds a settings file"
grep -q "^-rwxr-xr-x .* ./usr/lib/$package/PochiponSW$" <<<"$listing" || fail "the program is not executable"
# Files outside the package's own folders, other than the desktop's, would be a surprise.
unexpected=$(awk '{print $6}' <<<"$listing" | grep -v -e "^./usr/lib/$package/" -e '^./usr/share/' \
  -e '^./usr/lib/udev/rules.d/' -e '/$' -e "^./usr/bin/$package$")
[ -z "$unexpected" ] || fail "unexpected files: $unexpected"

depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6widgets6 libqt6gui6 libqt6charts6 libsdl2 libjpeg62-turbo libxtst6 \
    fonts-ipafont-gothic xdg-utils libqt6sql6-sqlite; do
  grep -q "$library" <<<"$depends" && pass "depends on $library" || fail "no dependency on $library: $depends"
done
suggests=$(dpkg-deb -f "$deb" Suggests)
for suggested in www-browser evtest joystick; do
  grep -qw "$suggested" <<<"$suggests" && pass "suggests $suggested" || fail "does not suggest $suggested: $suggests"
done

# Every hardening feature Debian builds with, read from the program's ELF file. Debian 12's
# dpkg-buildflags asks for no control flow protection (that came with dpkg 1.22).
tree="$work/tree"
mkdir "$tree" && dpkg-deb -x "$deb" "$tree"
if hardening-check --nocfprotection "$tree/usr/lib/$package/PochiponSW" >"$work/hardening.log" 2>&1; then
  pass "hardening-check"
else
  fail "hardening-check"
fi
cat "$work/hardening.log"

# Any error, warning or pedantic tag fails; the tags of information are shown. Tags let
# through would be listed here, each with its reason: there are none.
lintian --no-cfg --pedantic --display-level '>=pedantic' --fail-on error,warning,pedantic \
  "$deb" >"$work/lintian.log" 2>&1
status=$?
cat "$work/lintian.log"
[ "$status" = 0 ] && pass "lintian --pedantic: no error, warning or pedantic tag" || fail "lintian found tags"

finish
