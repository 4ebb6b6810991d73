#!/usr/bin/env bash
# Makes docs/screenshot.png, the README's picture of the main window: a copy of the built
# program folder is started on a private Xvfb display with openbox, and its window is
# captured with its frame once it has been painted.
# Needs a build (bash tools/setup.sh test) and, from the test packages, xvfb, openbox,
# xdotool and imagemagick. The tester runs once per user: close one you have open first.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
program_dir="$top/build/PochiponSW"
out="$top/docs/screenshot.png"

if [ "${1:-}" != --on-display ]; then
  [ -x "$program_dir/PochiponSW" ] || { echo "no build: run bash tools/setup.sh test first" >&2; exit 1; }
  exec bash "$top/tests/support/with-xvfb.sh" --wm bash "${BASH_SOURCE[0]}" --on-display
fi

# A copy, so that the settings file written at close stays out of the build.
scratch=$(mktemp -d)
cp -r "$program_dir" "$scratch/"
"$scratch/PochiponSW/PochiponSW" >"$scratch/program.log" 2>&1 &
program_pid=$!
cleanup() {
  kill "$program_pid" 2>/dev/null || true
  wait "$program_pid" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$program_pid" --name 'ぽちぽち' | head -n1)
# The window is mapped before its first paint ends: capture once two captures agree.
previous=
for _ in $(seq 100); do
  import -window "$window" -frame "$scratch/shot.png"
  current=$(md5sum <"$scratch/shot.png")
  [ "$current" = "$previous" ] && break
  previous=$current
  sleep 0.2
done
mkdir -p "$(dirname "$out")"
cp "$scratch/shot.png" "$out"
echo "written: $out"
