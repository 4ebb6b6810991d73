#!/usr/bin/env bash
# Runs a command on a private Xvfb display; with --wm, openbox manages its windows
# (without a window manager nothing is ever minimised).
set -u
. "$(dirname "$0")/background.sh"
wm=0
if [ "${1:-}" = --wm ]; then wm=1; shift; fi

wm_up() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
# A failure that comes from the display or the window manager going away is told apart
# from a failing test.
say_what_has_gone() {
  if ! kill -0 "$xvfb_pid" 2>/dev/null; then
    echo "with-xvfb: Xvfb has gone:" >&2
    cat "$scratch/xvfb.log" >&2
  fi
  if [ "$wm" = 1 ] && ! kill -0 "$wm_pid" 2>/dev/null; then
    echo "with-xvfb: openbox has gone:" >&2
    cat "$scratch/wm.log" >&2
  fi
}

# Without -noreset the server resets whenever its last client leaves, and a client that
# connects meanwhile is refused: openbox after the first look for it, a test between two
# short-lived X tools.
start_background Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp -noreset \
  5>"$scratch/display" 2>"$scratch/xvfb.log"
xvfb_pid=$!
if ! wait_for "$xvfb_pid" grep -q . "$scratch/display"; then
  echo "with-xvfb: Xvfb did not start" >&2
  cat "$scratch/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$(head -n1 "$scratch/display")"

if [ "$wm" = 1 ]; then
  start_background openbox --sm-disable >"$scratch/wm.log" 2>&1
  wm_pid=$!
  if ! wait_for "$wm_pid" wm_up; then
    echo "with-xvfb: openbox did not start on $DISPLAY" >&2
    say_what_has_gone
    exit 1
  fi
fi

"$@"
status=$?
[ "$status" != 0 ] && say_what_has_gone
exit "$status"
