#!/usr/bin/env bash
# What `cmake --install` puts under a prefix: the program folder, the shipped files' folder,
# the launcher that leads to the program, and the files through which desktops show the
# tester in their menus, all valid, with no reserved example host in any of them.
# Usage: install_tree_test.sh build-folder app-id package assets-folder installed-mark
#          home-page record-window-module shipped-name...
#          (home-page empty where the project has no site)
set -u
. "$(dirname "$0")/../app/shell_checks.sh"
. "$(dirname "$0")/reserved_hosts.sh"

build=$1
id=$2
package=$3
assets=$4
mark=$5
home_page=$6
module=$7
shift 7

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
if ! cmake --install "$build" --prefix "$prefix" >"$prefix.log" 2>&1; then
  cat "$prefix.log"
  fail "cmake --install failed"
  finish
fi
rm -f "$prefix.log"

program="$prefix/lib/$package"
shipped="$prefix/share/$package"
[ -x "$program/PochiponSW" ] && pass "the program" || fail "no program in lib/$package"
# The record window comes as a module beside the program, which alone brings in Qt Charts.
needed() { objdump -p "$1" 2>/dev/null | sed -n 's/^ *NEEDED *//p'; }
if needed "$program/$module" | grep -q '^libQt6Charts'; then
  pass "the record window module, with Qt Charts"
else
  fail "no record window module $module needing Qt Charts in lib/$package"
fi
needed "$program/PochiponSW" | grep -q '^libQt6Charts' && fail "the program itself needs Qt Charts"
# What runs stays with the program; the rest is the same on every machine, in share/.
for name in "$@"; do
  [ -e "$assets/$name" ] || continue
  if [ -x "$assets/$name" ]; then folder=$program; else folder=$shipped; fi
  if cmp -s "$assets/$name" "$folder/$name"; then pass "$name"; else fail "$name: not installed as shipped in ${folder#"$prefix"/}"; fi
  if [ -x "$assets/$name" ] && [ ! -x "$folder/$name" ]; then fail "$name: lost its execute permission"; fi
done

about="$shipped/HELP/about.html"
grep -q '<p>[0-9][0-9.]*</p>' "$about" && grep -q 'GPL-3.0-or-later' "$about" &&
  grep -q '<h2>ソースコード</h2>' "$about" && pass "the page about the tester" ||
  fail "no page about the tester with its version, licence and source in HELP/"
# The mark that makes the copy an installed one, whoever runs it.
[ -s "$program/$mark" ] && pass "the installed copy's mark" || fail "no $mark in lib/$package"
[ -e "$build/PochiponSW/$mark" ] && fail "the build's portable program folder has the installed mark"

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
# AppStream 1.0 (Debian 13) asks for a home page, which a project without a site cannot give.
checks=()
if [ -z "$home_page" ] && appstreamcli --version | grep -q 'version: [1-9]'; then
  checks+=(--override=url-homepage-missing=info)
fi
if appstreamcli validate --no-net "${checks[@]}" "$metainfo"; then pass "appstreamcli validate"; else fail "appstreamcli validate"; fi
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
# The window's class, which the program sets to the application id.
[ "$(key StartupWMClass)" = "$id" ] || fail "StartupWMClass is '$(key StartupWMClass)', not $id"
[ "$(key StartupNotify)" = true ] || fail "StartupNotify is '$(key StartupNotify)'"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
  fail "the AppStream data do not launch $id.desktop"
grep -q "<id>$id</id>" "$metainfo" || fail "the AppStream id is not $id"
for element in '<developer id="[a-z]' '<name>The [^<]' '<content_rating type="oars-1.1"' \
  '<release version="[0-9.]*" date="[0-9-]*">'; do
  grep -q "$element" "$metainfo" && pass "AppStream: $element" || fail "AppStream data lack $element"
done
sed -n '/<release /,/<\/release>/p' "$metainfo" | tr -s ' \n' ' ' |
  grep -q '<description> <p> [A-Z][^<]* </p>' || fail "the release has no notes"
grep -q '<project_license>GPL-3.0-or-later</project_license>' "$metainfo" || fail "project_license"
if [ -n "$home_page" ]; then
  for type in homepage help; do
    grep -q "<url type=\"$type\">$home_page" "$metainfo" || fail "no $type url below $home_page"
  done
else
  grep -q '<url ' "$metainfo" && fail "a web address without a site: $(grep '<url ' "$metainfo")"
fi
for lang in '' ' xml:lang="ja"'; do
  for tag in summary p; do
    grep -q "<$tag$lang>" "$metainfo" || fail "no <$tag$lang> in the AppStream data"
  done
done

icons="$prefix/share/icons/hicolor"
[ -s "$icons/scalable/apps/$id.svg" ] || fail "no scalable icon"
for size in 16 24 32 48 64 128 256; do
  got=$(identify -format '%wx%h' "$icons/${size}x${size}/apps/$id.png" 2>/dev/null)
  [ "$got" = "${size}x${size}" ] && pass "icon ${size}x${size}" || fail "icon ${size}x${size} is '$got'"
done

rule=$(find "$prefix" -path '*/udev/rules.d/70-pochiponsw-uinput.rules')
cmp -s "$assets/udev/70-pochiponsw-uinput.rules" "$rule" && pass "udev rule" || fail "udev rule not installed"

manual="$prefix/share/man/man1/$package.1"
for section in NAME SYNOPSIS DESCRIPTION ENVIRONMENT FILES NOTES 'SEE ALSO'; do
  grep -q "^\.SH $section\$" "$manual" || fail "the manual page has no $section"
done
for named in local/share/PochiponSW PochiponSW-results.sqlite modules/ F2 "share/$package/"; do
  grep -qF "$named" "$manual" || fail "the manual page does not name $named"
done
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$manual" 2>&1 >/dev/null)
[ -z "$warnings" ] && pass "the manual page formats without warnings" || fail "man: $warnings"

found=$(reserved_hosts "$prefix")
[ -z "$found" ] && pass "no reserved example host in the installed files" ||
  fail "reserved example hosts in the installed files: $found"

finish
