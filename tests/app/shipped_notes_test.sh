#!/usr/bin/env bash
# The shipped notes 1.txt-8.txt: CP932 that survives a round trip, CRLF line breaks, small,
# each naming its own switch, all the same template, with a place for links and none in it: a
# shipped file cannot know a page that is real for its reader.
# Usage: shipped_notes_test.sh assets-folder
set -u
. "$(dirname "$0")/shell_checks.sh"

assets=$1
wide=(０ １ ２ ３ ４ ５ ６ ７ ８)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for n in 1 2 3 4 5 6 7 8; do
  file="$assets/$n.txt"
  before=$failures
  if [ ! -f "$file" ]; then
    fail "$n.txt: missing"
    continue
  fi
  if ! iconv -f CP932 -t UTF-8 "$file" >"$work/$n.utf8"; then
    fail "$n.txt: not CP932"
    continue
  fi
  if ! iconv -f UTF-8 -t CP932 "$work/$n.utf8" | cmp -s - "$file"; then
    fail "$n.txt: CP932 round trip changes the bytes"
  fi
  lines=$(tr -cd '\n' <"$file" | wc -c)
  crlf=$(grep -c $'\r$' "$file")
  if [ "$lines" -eq 0 ] || [ "$lines" -ne "$crlf" ] || [ "$(tail -c 2 "$file" | od -An -tx1 | tr -d ' ')" != 0d0a ]; then
    fail "$n.txt: line breaks are not all CRLF, or the last line has none"
  fi
  size=$(wc -c <"$file")
  [ "$size" -le 1536 ] || fail "$n.txt: $size bytes, more than 1.5 KB"

  first=$(head -n 1 "$work/$n.utf8")
  [[ $first == *"スイッチ${wide[$n]}"* ]] || fail "$n.txt: first line [$first] does not name スイッチ${wide[$n]}"
  others=$(printf '%s|' "${wide[@]:1}" | sed "s/${wide[$n]}|//; s/|$//")
  if grep -qE "(スイッチ|ボタン)($others)" "$work/$n.utf8"; then
    fail "$n.txt: names another switch"
  fi
  grep -q '^【参考リンク】.*「Web接続」' "$work/$n.utf8" || fail "$n.txt: no place for links"
  grep -qiE 'https?://[^ ]' "$work/$n.utf8" && fail "$n.txt: ships a link: $(grep -ioE 'https?://[^ ]+' "$work/$n.utf8")"
  # With its number taken out, every file must read like the first.
  sed "s/${wide[$n]}/#/g" "$work/$n.utf8" >"$work/$n.template"
  if [ "$n" -gt 1 ] && ! cmp -s "$work/1.template" "$work/$n.template"; then
    fail "$n.txt: differs from 1.txt beyond the switch number"
  fi
  [ "$failures" -eq "$before" ] && pass "$n.txt"
done

finish
