#!/usr/bin/env bash
# The help menu page: UTF-8 HTML in Japanese without scripts, whose table of contents and
# skip link reach their targets, and which quotes the program's own texts exactly.
# Usage: help_page_test.sh PochiponSwitchMenuSub.html
set -u
. "$(dirname "$0")/shell_checks.sh"

page=$1
[ -f "$page" ] || { fail "no page at $page"; finish; }

iconv -f UTF-8 -t UTF-8 "$page" >/dev/null 2>&1 || fail "not valid UTF-8"
grep -q '<html lang="ja">' "$page" || fail "not marked as Japanese (lang=\"ja\")"
grep -qi '<meta charset="utf-8">' "$page" || fail "no UTF-8 charset declaration"
grep -qi '<script' "$page" && fail "has a script"
grep -qiE '[[:space:]]on[a-z]+=' "$page" && fail "has an event handler attribute"
grep -qi 'javascript:' "$page" && fail "has a javascript: link"
grep -q '<h1>' "$page" || fail "no main heading"

ids=$(grep -o ' id="[^"]*"' "$page" | sed 's/ id="\(.*\)"/\1/' | sort)
dupes=$(printf '%s\n' "$ids" | uniq -d)
[ -z "$dupes" ] || fail "ids used twice: $dupes"
targets=$(grep -o 'href="#[^"]*"' "$page" | sed 's/href="#\(.*\)"/\1/' | sort -u)
[ "$(printf '%s\n' "$targets" | wc -l)" -ge 10 ] || fail "the table of contents has fewer than 10 entries"
for target in $targets; do
  printf '%s\n' "$ids" | grep -qx "$target" || fail "link #$target has no target"
done
grep -q 'class="skip" href="#main"' "$page" || fail "no skip link to the main text"

# Texts the user sees in the program, which the page must quote byte for byte.
program_texts=(
  押して反応 放して反応 手ぶれ対策 スイッチが放しにくい スイッチ数 反応時のイベント
  TAB ENTER SPACE 左クリック 実行 HELP 終了 編集 閉じる Web接続 ご案内
  スイッチ１ スイッチ８ 「ころりんパッド。」 プロジェクト
  無視する時間を調整して下さい 放すまでの時間を調整して下さい
  機能を割り当ててください。 画像をロックしました！ 画像をダブルクリックで変更できます。
  HELPをホームページに接続して見ます 存在していません 二重起動は出来ません。
  PochiponSW.ini 1.txt 8.txt
)
for text in "${program_texts[@]}"; do
  grep -qF -- "$text" "$page" || fail "does not mention \"$text\""
done

[ "$failures" -eq 0 ] && pass "help page"
finish
