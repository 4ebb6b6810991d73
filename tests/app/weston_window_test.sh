#!/usr/bin/env bash
# Under a Wayland compositor (weston, headless, with XWayland) the program, told only
# that the session is Wayland, takes its X11 platform itself and shows its window
# through XWayland.
# Usage: weston_window_test.sh path/to/program-folder
set -u
. "$(dirname "$0")/shell_checks.sh"
. "$(dirname "$0")/../support/background.sh"

program_folder=$1
runtime="$scratch/runtime"
mkdir -m 700 "$runtime"
cp -r "$program_folder" "$scratch/PochiponSW"
rm -f "$scratch/PochiponSW/PochiponSW.ini"

socket=pochi-weston-test
start_background env XDG_RUNTIME_DIR="$runtime" weston --backend=headless-backend.so --xwayland \
  --socket=$socket --width=1280 --height=1024 --idle-time=0 --log="$scratch/weston.log" \
  >/dev/null 2>&1
weston_pid=$!

# weston says which X display its XWayland listens on once it is up.
weston_display() {
  display=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$scratch/weston.log" \
    2>/dev/null)
  [ -n "$display" ]
}
if ! wait_for "$weston_pid" weston_display; then
  fail "weston with XWayland did not come up: $(cat "$scratch/weston.log" 2>/dev/null)"
  finish
fi
pass "weston runs, XWayland on $display"

start_background env -C "$scratch" -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$runtime" \
  WAYLAND_DISPLAY=$socket XDG_SESSION_TYPE=wayland DISPLAY="$display" SDL_AUDIODRIVER=dummy \
  "$scratch/PochiponSW/PochiponSW" >"$scratch/program.log" 2>&1
program_pid=$!

# The main window: the program's X window of the width the window has.
main_window() {
  local id
  for id in $(DISPLAY=$display xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null); do
    if DISPLAY=$display xwininfo -id "$id" 2>/dev/null | grep -q 'Width: 846$'; then
      window=$id
      return 0
    fi
  done
  return 1
}

if ! wait_for "$program_pid" main_window; then
  fail "no main window on XWayland; the program said: $(cat "$scratch/program.log")"
else
  info=$(DISPLAY=$display xwininfo -id "$window")
  if grep -q 'Map State: IsViewable' <<<"$info"; then
    pass "the main window shows through XWayland"
  else
    fail "the main window is not viewable: $info"
  fi
fi
finish
