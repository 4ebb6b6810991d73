#!/usr/bin/env bash
# The help launcher opens the named page of the folder it is started in in the browser and
# refuses, with nothing opened, every name that is not a page inside that folder.
# Usage: help_launcher_test.sh path/to/autorun
set -u
. "$(dirname "$0")/shell_checks.sh"

launcher=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A program folder whose path has a blank and Japanese in it, as a user's folder may.
help="$work/テスト 用/HELP"
mkdir -p "$help/sub" "$help/dir.html" "$work/bin" "$work/programs"
cp "$launcher" "$help/autorun"
# As an installed copy has it: the launcher in a folder of programs, apart from the pages.
cp "$launcher" "$work/programs/autorun"
help=$(cd "$help" && pwd -P)
for page in page.html old.htm -page.html sub/inner.html; do
  printf '<p>%s</p>\n' "$page" >"$help/$page"
done
printf 'plain text\n' >"$help/notes.txt"
printf '<p>outside</p>\n' >"$work/outside.html"
ln -s page.html "$help/alias.html"
ln -s ../../outside.html "$help/escape.html"
ln -s "$work/outside.html" "$help/escape-abs.html"
ln -s missing.html "$help/dangling.html"
ln -s "$work" "$help/up"
ln -s "$help" "$work/linked-help"

# Stands in for the browser: records how it was called, one argument a line.
record="$work/opened"
recorder="$work/bin/record-browser"
cat >"$recorder" <<RECORDER
#!/bin/sh
{ printf '%s\n' "\$(basename "\$0")"; printf '%s\n' "\$@"; } >>"$record"
RECORDER
chmod +x "$recorder"
ln -s record-browser "$work/bin/xdg-open"

# run_launcher LAUNCHER BROWSER-VALUE ARGS...: runs it in the help folder, or in $start.
run_launcher() {
  local program=$1 browser=$2
  shift 2
  rm -f "$record" "$work/stderr"
  (cd "${start:-$help}" && BROWSER=$browser PATH="$work/bin:/usr/bin:/bin" "$program" "$@") \
    2>"$work/stderr"
}

opened() {
  cat "$record" 2>/dev/null
}

# Pages that open: name, the browser setting, what the browser must have been given.
expect_open() {
  local what=$1 program=$2 browser=$3 page=$4 expected=$5
  if ! run_launcher "$program" "$browser" "$page"; then
    fail "$what: refused ($(cat "$work/stderr"))"
  elif [ "$(opened)" != "$expected" ]; then
    fail "$what: browser got [$(opened)], expected [$expected]"
  else
    pass "$what"
  fi
}

nl=$'\n'
expect_open "a page" "$help/autorun" "$recorder" page.html "record-browser$nl$help/page.html"
expect_open "an .htm page" "$help/autorun" "$recorder" old.htm "record-browser$nl$help/old.htm"
expect_open "a link to a page of the folder" "$help/autorun" "$recorder" alias.html \
  "record-browser$nl$help/alias.html"
start="$work/linked-help" expect_open "started in a linked folder" "$work/linked-help/autorun" \
  "$recorder" page.html "record-browser$nl$help/page.html"
expect_open "a launcher kept apart from the pages" "$work/programs/autorun" "$recorder" \
  page.html "record-browser$nl$help/page.html"
if start=/ run_launcher "$help/autorun" "$recorder" page.html || [ -e "$record" ]; then
  fail "started outside the help folder, it opened [$(opened)]"
else
  pass "a page of its own folder is not opened when started elsewhere"
fi
expect_open "BROWSER list: first command found, %s replaced" "$help/autorun" \
  "no-such-browser-here:record-browser --new-window %s" page.html \
  "record-browser$nl--new-window$nl$help/page.html"
expect_open "no BROWSER: the desktop's opener" "$help/autorun" "" page.html \
  "xdg-open$nl$help/page.html"

# Names that must be refused, each with why.
refused=(
  "../outside.html|parent folder"
  "sub/inner.html|a path into a subfolder"
  "up/outside.html|a path through a linked folder"
  "$work/outside.html|absolute path outside"
  "$help/page.html|absolute path, even to a page of the folder"
  "notes.txt|not a page"
  "page|no extension"
  "missing.html|no such file"
  "dir.html|a folder named like a page"
  "-page.html|starts with a dash"
  "--help|an option"
  "escape.html|relative link pointing outside"
  "escape-abs.html|absolute link pointing outside"
  "dangling.html|link to nothing"
  "..|parent folder itself"
  "..html|dots"
  "|empty name"
)
for row in "${refused[@]}"; do
  page=${row%|*}
  why=${row##*|}
  if run_launcher "$help/autorun" "$recorder" "$page"; then
    fail "refuse $why [$page]: exit status 0"
  elif [ -e "$record" ]; then
    fail "refuse $why [$page]: the browser was started with [$(opened)]"
  elif [ ! -s "$work/stderr" ]; then
    fail "refuse $why [$page]: no message on stderr"
  else
    pass "refuse $why"
  fi
done

for args in "" "page.html old.htm"; do
  # shellcheck disable=SC2086 # the argument lists are split on purpose
  if run_launcher "$help/autorun" "$recorder" $args || [ -e "$record" ]; then
    fail "refuse [$args] as arguments"
  else
    pass "refuse ${args:-no argument}"
  fi
done

finish
