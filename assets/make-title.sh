#!/bin/sh
# Redraws title.bmp, the 168 x 22 title picture of the main window (256-colour BMP):
# the program's name in toy-block colours on a rounded cream label.
# Needs ImageMagick 6 and fonts-ipafont-gothic. Usage: sh make-title.sh [output.bmp]
set -eu

out=${1:-"$(dirname "$0")/title.bmp"}
font=/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One glyph at a time so that each can have its own colour; the stroke in the fill colour
# thickens the strokes, as the font has no bold face.
set -- ぽ '#D9480F' ち '#2B8A3E' ぽ '#1864AB' ち '#C2255C' テ '#D9480F' ス '#2B8A3E' タ '#1864AB' ー '#C2255C' 。 '#D9480F'
i=0
glyphs=
while [ $# -gt 0 ]; do
  convert -background none -font "$font" -pointsize 17 -fill "$2" -stroke "$2" -strokewidth 0.6 \
    label:"$1" "$work/g$i.png"
  glyphs="$glyphs $work/g$i.png"
  i=$((i + 1))
  shift 2
done
# shellcheck disable=SC2086 # the glyph list is our own file names without blanks
convert -background none $glyphs +append "$work/name.png"

convert -size 168x22 xc:none \
  -fill '#FFF4D6' -stroke '#F0A830' -strokewidth 1 -draw 'roundrectangle 0.5,0.5 167.5,21.5 9,9' \
  "$work/name.png" -gravity center -composite \
  -background '#F0F0F0' -flatten \
  -type Palette -colors 256 BMP3:"$out"
