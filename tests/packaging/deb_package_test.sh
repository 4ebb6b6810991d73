#!/usr/bin/env bash
# The Debian packages as packaging/build-deb.sh makes them with dpkg-buildpackage, twice from
# the same source: once plainly, once with another umask (077), build path, time zone (and
# so local time of day) and locale. Both give the same .deb and -dbgsym .deb byte for byte, with modes
# that do not follow the umask; then what the package holds and depends on, the hardening of
# the program, no reserved example host in it, and what lintian says with its pedantic checks
# of the .dsc, the .deb and the -dbgsym .deb.
# Usage: deb_package_test.sh source-folder app-id package record-window-module
set -u
. "$(dirname "$0")/../app/shell_checks.sh"
. "$(dirname "$0")/reserved_hosts.sh"

source=$1
id=$2
package=$3
module=$4

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The packager's identity, as dch and dpkg-buildpackage read it.
export DEBFULLNAME="Package Test" DEBEMAIL="package-test@packages.invalid"
# The two builds run side by side, each with half the processors.
jobs=$((($(nproc) + 1) / 2))
(umask 022 && TZ=UTC LC_ALL=C.UTF-8 CMAKE_BUILD_PARALLEL_LEVEL=$jobs \
  bash "$source/packaging/build-deb.sh" "$work/first") >"$work/first.log" 2>&1 &
# Deeper, but without blanks: dpkg-buildflags hands the compiler its path mapping as one word
# of CFLAGS, so a build path with a blank is not mapped out (no archive builds in one).
varied="$work/second/a/longer/build-path"
(umask 077 && TZ=Pacific/Kiritimati LC_ALL=C LANG=C CMAKE_BUILD_PARALLEL_LEVEL=$jobs \
  bash "$source/packaging/build-deb.sh" "$varied") >"$work/second.log" 2>&1 &
built=true
for build in first second; do
  wait -n || built=false
done
if [ "$built" != true ]; then
  tail -n 30 "$work/first.log" "$work/second.log"
  fail "packaging/build-deb.sh failed"
  finish
fi
version=$(cd "$source" && dpkg-parsechangelog -S Version)
arch=$(dpkg --print-architecture)
deb=$work/first/${package}_${version}_$arch.deb
dbgsym=$work/first/$package-dbgsym_${version}_$arch.deb
for made in "$deb" "$dbgsym" "$work/first/${package}_$version.dsc" \
  "$work/first/${package}_${version}_$arch.buildinfo" "$work/first/${package}_${version}_$arch.changes"; do
  [ -s "$made" ] && pass "made $(basename "$made")" || fail "no $(basename "$made") made"
done
[ -s "$deb" ] || finish

for made in "$deb" "$dbgsym"; do
  again="$varied/$(basename "$made")"
  if cmp -s "$made" "$again"; then
    pass "$(basename "$made"): the varied build is the same byte for byte"
    continue
  fi
  fail "$(basename "$made"): the varied build differs"
  diff <(dpkg-deb --ctrl-tarfile "$made" | tar -tv --full-time) \
    <(dpkg-deb --ctrl-tarfile "$again" | tar -tv --full-time)
  diff <(dpkg-deb -c "$made") <(dpkg-deb -c "$again")
  mkdir -p "$work/diff/a" "$work/diff/b"
  dpkg-deb -x "$made" "$work/diff/a" && dpkg-deb -x "$again" "$work/diff/b"
  diff -r "$work/diff/a" "$work/diff/b" | head -n 20
  rm -rf "$work/diff"
done
ar t "$deb" | grep -qx 'data.tar.xz' && pass "compressed with xz" || fail "not xz: $(ar t "$deb" | tr '\n' ' ')"

# Modes as Debian wants them, from the build under umask 077 as well.
for made in "$deb" "$varied/$(basename "$deb")"; do
  odd=$(dpkg-deb -c "$made" | awk '$1 !~ /^(drwxr-xr-x|-rw-r--r--|-rwxr-xr-x|lrwxrwxrwx)$/')
  members=$(ar tv "$made" | awk '$1 != "rw-r--r--"')
  [ -z "$odd$members" ] && pass "modes of $(basename "$(dirname "$made")")'s .deb" ||
    fail "modes that follow the umask: $odd $members"
done

listing=$(dpkg-deb -c "$deb")
shipped=./usr/share/$package
expected=(
  ./usr/bin/$package
  ./usr/lib/$package/PochiponSW
  ./usr/lib/$package/$module
  ./usr/lib/$package/INSTALLED
  ./usr/lib/$package/HELP/autorun
  $shipped/1.wav
  $shipped/1.txt $shipped/8.txt
  $shipped/HELP/PochiponSwitchMenuSub.html
  $shipped/HELP/about.html
  ./usr/share/applications/$id.desktop
  ./usr/share/metainfo/$id.metainfo.xml
  ./usr/share/icons/hicolor/scalable/apps/$id.svg
  ./usr/share/doc/$package/copyright
  ./usr/share/doc/$package/changelog.gz
  ./usr/share/doc/$package/changelog.Debian.gz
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
# In lib/ only what runs: the program, its module, the libraries of the layers both share,
# the help launcher and the installed mark.
in_lib=$(awk '{print $6}' <<<"$listing" | grep "^./usr/lib/$package/.*[^/]$" |
  grep -vx -e "./usr/lib/$package/PochiponSW" -e "./usr/lib/$package/$module" \
    -e "./usr/lib/$package/modules/libpochi_[a-z]*\.so" \
    -e "./usr/lib/$package/HELP/autorun" -e "./usr/lib/$package/INSTALLED")
[ -z "$in_lib" ] && pass "lib/$package holds only what runs" || fail "data in lib/$package: $in_lib"
# Files outside the package's own folders, other than the desktop's, would be a surprise.
unexpected=$(awk '{print $6}' <<<"$listing" | grep -v -e "^./usr/lib/$package/" -e '^./usr/share/' \
  -e '^./usr/lib/udev/rules.d/' -e '/$' -e "^./usr/bin/$package$")
[ -z "$unexpected" ] || fail "unexpected files: $unexpected"
dpkg-deb -c "$dbgsym" | grep -q '/usr/lib/debug/.build-id/.*\.debug$' &&
  pass "the -dbgsym package holds the debugging symbols" || fail "no symbols in the -dbgsym package"
[ "$(dpkg-deb -f "$deb" Maintainer)" = "$DEBFULLNAME <$DEBEMAIL>" ] &&
  pass "the maintainer is the packager's" || fail "maintainer: $(dpkg-deb -f "$deb" Maintainer)"

depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6widgets6 libqt6gui6 libqt6charts6 libsdl2 libjpeg62-turbo libxtst6 \
    fonts-ipafont-gothic xdg-utils libqt6sql6-sqlite; do
  grep -q "$library" <<<"$depends" && pass "depends on $library" || fail "no dependency on $library: $depends"
done
suggests=$(dpkg-deb -f "$deb" Suggests)
for suggested in www-browser evtest joystick; do
  grep -qw "$suggested" <<<"$suggests" && pass "suggests $suggested" || fail "does not suggest $suggested: $suggests"
done

tree="$work/tree"
mkdir "$tree" && dpkg-deb -x "$deb" "$tree"
found=$(reserved_hosts "$tree" "@${DEBEMAIL#*@}")
[ -z "$found" ] && pass "no reserved example host in the installed files" ||
  fail "reserved example hosts in the installed files: $found"

# Every hardening feature Debian builds with, read from the program's ELF file. Debian 12's
# dpkg-buildflags asks for no control flow protection (that came with dpkg 1.22); branch
# protection is AArch64's, which Debian 13's hardening-check knows and Debian 12's does not.
skip=(--nocfprotection)
hardening-check --help 2>&1 | grep -q -- --nobranchprotection && [ "$arch" != arm64 ] &&
  skip+=(--nobranchprotection)
if hardening-check "${skip[@]}" "$tree/usr/lib/$package/PochiponSW" >"$work/hardening.log" 2>&1; then
  pass "hardening-check"
else
  fail "hardening-check"
fi
cat "$work/hardening.log"

# Any error, warning or pedantic tag fails; the tags of information are shown. Tags let
# through, each with its reason:
#  - appstream-metadata-missing-modalias-provide (Debian 13's lintian): the udev rule is for
#    /dev/uinput, the kernel's virtual input device, not for a piece of hardware a software
#    centre could offer the tester for.
#  - initial-upload-closes-no-bugs: this first package is not an upload to Debian's archive,
#    so there is no bug announcing it (ITP) to close.
#  - no-homepage-field: the project has no site yet; the packager's POCHI_HOME_PAGE sets it.
allowed=appstream-metadata-missing-modalias-provide,initial-upload-closes-no-bugs,no-homepage-field
lintian --no-cfg --pedantic --display-level '>=pedantic' --fail-on error,warning,pedantic \
  --suppress-tags "$allowed" "$work/first/${package}_$version.dsc" "$deb" "$dbgsym" \
  >"$work/lintian.log" 2>&1
status=$?
cat "$work/lintian.log"
[ "$status" = 0 ] && pass "lintian --pedantic: no error, warning or pedantic tag" || fail "lintian found tags"

finish
