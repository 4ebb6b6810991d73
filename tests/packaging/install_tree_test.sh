#!/usr/bin/env bash
# What `cmake --install` puts under a prefix: the program folder, the launcher that leads
# to it, and the files through which desktops show the tester in their menus, all valid.
# Usage: install_tree_test.sh build-folder app-id package assets-folder record-window-module
#        shipped-name...
set -u
. "$(dirname "$0")/../app/shell_checks.sh"

build=$1
id=$2
package=$3
assets=$4
module=$5
shift 5

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
if ! cmake --install "$build" --prefix "$prefix" >"$prefix.log" 2>&1; then
  cat "$prefix.log"
  fail "cmake --install failed"
  finish
fi
rm -f "$prefix.log"

program="$prefix/lib/$package"
[ -x "$program/PochiponSW" ] && pass "the program" || fail "no program in lib/$package"
# The record window comes as a module beside the program, which alone brings in Qt Charts.
needed() { objdump -p "$1" 2>/dev/null | sed -n 's/^ *NEEDED *//p'; }
if needed "$program/$module" | grep -q '^libQt6Charts'; then
  pass "the record window module, with Qt Charts"
else
  fail "no record window module $module needing Qt Charts in lib/$package"
fi
needed "$program/PochiponSW" | grep -q '^libQt6Charts' && fail "the program itself needs Qt Charts"
for name in "$@"; do
  [ -e "$assets/$name" ] || continue
  if cmp -s "$assets/$name" "$program/$name"; then pass "$name"; else fail "$name: not installed as shipped"; fi
  if [ -x "$assets/$name" ] && [ ! -x "$program/$name" ]; then fail "$name: lost its execute permission"; fi
done

launcher="$prefix/bin/$package"
if [ -L "$launcher" ] && [ "${launcher_target:=$(readlink "$launcher")}" = "${launcher_target#/}" ] &&
  [ "$(readlink -f "$launcher")" = "$(readlink -f "$program/PochiponSW")" ]; then
  pass "bin/$package is a relative link to the program"
else
  fail "bin/$package does not lead to the program by a relative link"
fi

desktop="$prefix/share/applications/$id.desktop"
metainfo="$prefix/share/metainfo/$id.metainfo.xml"
if desktop-file-validate "$desktop"; then pass "desktop-file-validate"; else fail "desktop-file-validate"; fi
if appstreamcli validate --no-net "$metainfo"; then pass "appstreamcli validate"; else fail "appstreamcli validate"; fi
key() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(key Exec)" = "$package" ] || fail "Exec is '$(key Exec)', not the launcher"
[ "$(key Icon)" = "$id" ] || fail "Icon is '$(key Icon)', not the application id"
[ "$(key 'Name\[ja\]')" = "ぽちぽちテスター。" ] || fail "Name[ja] is '$(key 'Name\[ja\]')'"
[ -n "$(key Name)" ] && [ -n "$(key Comment)" ] && [ -n "$(key 'Comment\[ja\]')" ] ||
  fail "a name or comment is missing"
for category in Utility Accessibility; do
  case ";$(key Categories);" in *";$category;"*) ;; *) fail "Categories '$(key Categories)' lack $category" ;; esac
done
[ "$(key Terminal)" = false ] || fail "Terminal is '$(key Terminal)'"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
  fail "the AppStream data do not launch $id.desktop"
grep -q "<id>$id</id>" "$metainfo" || fail "the AppStream id is not $id"
for lang in '' ' xml:lang="ja"'; do
  for tag in summary p; do
    grep -q "<$tag$lang>" "$metainfo" || fail "no <$tag$lang> in the AppStream data"
  done
done

icons="$prefix/share/icons/hicolor"
[ -s "$icons/scalable/apps/$id.svg" ] || fail "no scalable icon"
for size in 48 128 256; do
  got=$(identify -format '%wx%h' "$icons/${size}x${size}/apps/$id.png" 2>/dev/null)
  [ "$got" = "${size}x${size}" ] && pass "icon ${size}x${size}" || fail "icon ${size}x${size} is '$got'"
done

rule=$(find "$prefix" -path '*/udev/rules.d/70-pochiponsw-uinput.rules')
cmp -s "$assets/udev/70-pochiponsw-uinput.rules" "$rule" && pass "udev rule" || fail "udev rule not installed"
[ -s "$prefix/share/doc/$package/copyright" ] || fail "no copyright file"
[ -s "$prefix/share/man/man1/$package.1.gz" ] || fail "no manual page"

finish
