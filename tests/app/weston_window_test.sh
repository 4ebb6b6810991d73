#!/usr/bin/env bash
# Under a Wayland compositor (weston, headless, with XWayland) the program, told only
# that the session is Wayland, takes its X11 platform itself and shows its window
# through XWayland.
# Usage: weston_window_test.sh path/to/program-folder
set -u
. "$(dirname "$0")/shell_checks.sh"

program_folder=$1
work=$(mktemp -d)
cleanup() {
  [ -n "${program_pid:-}" ] && kill "$program_pid" 2>/dev/null
  [ -n "${weston_pid:-}" ] && kill "$weston_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

runtime="$work/runtime"
mkdir -m 700 "$runtime"
cp -r "$program_folder" "$work/PochiponSW"
rm -f "$work/PochiponSW/PochiponSW.ini"

socket=pochi-weston-test
XDG_RUNTIME_DIR=$runtime weston --backend=headless-backend.so --xwayland --socket=$socket \
  --width=1280 --height=1024 --idle-time=0 --log="$work/weston.log" >/dev/null 2>&1 &
weston_pid=$!

# weston says which X display its XWayland listens on once it is up.
display=
for _ in $(seq 400); do
  display=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$work/weston.log" \
    2>/dev/null)
  [ -n "$display" ] && break
  kill -0 "$weston_pid" 2>/dev/null || break
  sleep 0.05
done
if [ -z "$display" ]; then
  fail "weston with XWayland did not come up: $(cat "$work/weston.log" 2>/dev/null)"
  finish
fi
pass "weston runs, XWayland on $display"

(
  unset QT_QPA_PLATFORM
  cd "$work" &&
    exec env XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=$socket XDG_SESSION_TYPE=wayland \
      DISPLAY="$display" SDL_AUDIODRIVER=dummy "$work/PochiponSW/PochiponSW"
) >"$work/program.log" 2>&1 &
program_pid=$!

# The main window: the program's X window of the width the window has.
main_window() {
  local id
  for id in $(DISPLAY=$display xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null); do
    if DISPLAY=$display xwininfo -id "$id" 2>/dev/null | grep -q 'Width: 846$'; then
      echo "$id"
      return 0
    fi
  done
  return 1
}

window=
for _ in $(seq 600); do
  window=$(main_window) && break
  kill -0 "$program_pid" 2>/dev/null || break
  sleep 0.05
done
if [ -z "$window" ]; then
  fail "no main window on XWayland; the program said: $(cat "$work/program.log")"
else
  info=$(DISPLAY=$display xwininfo -id "$window")
  if grep -q 'Map State: IsViewable' <<<"$info"; then
    pass "the main window shows through XWayland"
  else
    fail "the main window is not viewable: $info"
  fi
fi
finish
