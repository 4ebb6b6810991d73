#!/bin/sh
# Rewrites the shipped notes files 1.txt to 8.txt: one template, the switch number put in,
# CP932 with CRLF line breaks, as the notes dialog reads and writes them.
# Usage: sh make-notes.sh [folder]
set -eu

folder=${1:-"$(dirname "$0")"}

for n in 1 2 3 4 5 6 7 8; do
  # The panels of the main window name their switches with full-width digits.
  wide=$(printf '%s' "$n" | sed 'y/12345678/１２３４５６７８/')
  sed "s/@N@/$wide/g" <<'TEMPLATE' | sed 's/$/\r/' | iconv -f UTF-8 -t CP932 >"$folder/$n.txt"
スイッチ@N@（ゲームコントローラーのボタン@N@）の記録
記入日：　　　　年　　月　　日　　記入した人：

【スイッチ】
名前・品番：
種類（押しボタン・レバー・タッチ・ひも・呼気・センサーなど）：
大きさ（押す面の直径など）：　　　　mm
押すのに要る力（軽い・ふつう・重い、分かれば g）：
手応え（クリック感・光・音・振動）：
取り付け方と位置（机・車いす・アーム、体のどこの近くか）：

【使う人と場面】
使う人：
押す体の部分（指・手のひら・あご・ひじ・ひざ・足など）：
使う場所・場面（学校・施設・家庭、授業・遊び・意思伝達）：
準備・調整した人：

【合った設定】
反応：　押して反応 ／ 放して反応
手ぶれ対策：　使わない ／ 使う（無視する時間の目盛り：　　）
スイッチが放しにくい：　使わない ／ 使う（放すまでの時間：　　秒）
反応時のイベント：　使わない ／ TAB ／ ENTER ／ SPACE ／ 左クリック

【気づいたこと・次に試すこと】


【参考リンク】ホームページのアドレスを書いておくと、「Web接続」で上から順に開きます。
参考：
TEMPLATE
done
