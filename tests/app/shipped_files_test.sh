#!/usr/bin/env bash
# After a build the program folder holds the program and a current copy of every shipped
# file, and its own help launcher opens its own help page.
# Usage: shipped_files_test.sh assets-folder program-folder shipped-name...
set -u
. "$(dirname "$0")/shell_checks.sh"

assets=$1
program=$2
shift 2

[ -x "$program/PochiponSW" ] || fail "no program PochiponSW in $program"
for name in "$@"; do
  if [ ! -e "$assets/$name" ]; then
    # Listed for shipping before its source has landed; the copy rule skips it too.
    printf 'note: %s is not in the source tree yet\n' "$name"
  elif [ ! -f "$program/$name" ]; then
    fail "$name: not in the program folder"
  elif ! cmp -s "$assets/$name" "$program/$name"; then
    fail "$name: the copy in the program folder is not the current one"
  elif [ -x "$assets/$name" ] && [ ! -x "$program/$name" ]; then
    fail "$name: the copy lost its execute permission"
  else
    pass "$name"
  fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '#!/bin/sh\nprintf "%%s\\n" "$@" >"%s"\n' "$work/opened" >"$work/browser"
chmod +x "$work/browser"
if (cd "$program/HELP" && BROWSER="$work/browser" ./autorun PochiponSwitchMenuSub.html) &&
  [ "$(cat "$work/opened" 2>/dev/null)" = "$(cd "$program/HELP" && pwd -P)/PochiponSwitchMenuSub.html" ]; then
  pass "the shipped launcher opens the shipped help page"
else
  fail "the shipped launcher did not open the shipped help page"
fi

finish
