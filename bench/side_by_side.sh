#!/usr/bin/env bash
# The tester side by side with the floor and with a peer, in one run on one machine:
# idle CPU at the 10 ms poll against a bare 10 ms sleep loop, and start to the main window
# mapped and peak resident memory against jstest-gtk, a gamepad tester of Debian's.
# jstest-gtk is for this bench only; it is installed here when it is missing.
#
#   cmake --build build --target PochiponSW main_window_bench bare_tick
#   unshare -n -- bench/side_by_side.sh [build folder] [idle seconds] [starts] [earlier program]
#
# An earlier build of the program, when given, is measured the same way (idle beside the
# others; its starts against the peer's in a second round).
#
# unshare -n: the program's single-instance name is per network namespace, so a copy run
# by someone else on the machine does not turn these starts away.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=$(cd "${1:-$root/build}" && pwd)
seconds=${2:-20}
starts=${3:-20}
earlier=${4:-}

program=$build/PochiponSW/PochiponSW
bench=$build/bench/main_window_bench
bare=$build/bench/bare_tick
for built in "$program" "$bench" "$bare"; do
  if [ ! -x "$built" ]; then
    echo "side_by_side: $built is missing; first: cmake --build $build --target PochiponSW main_window_bench bare_tick" >&2
    exit 1
  fi
done

if ! command -v jstest-gtk >/dev/null; then
  echo "side_by_side: installing jstest-gtk, the peer of the start figures"
  if [ "$(id -u)" = 0 ]; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y jstest-gtk >/dev/null
  else
    sudo DEBIAN_FRONTEND=noninteractive apt-get install -y jstest-gtk >/dev/null
  fi
fi
peer=$(command -v jstest-gtk)

echo "load before: $(cat /proc/loadavg)"
echo "== idle for $seconds s at the 10 ms poll (Xvfb and openbox; CPU summed over threads from /proc/PID/task/*/schedstat)"
"$root/tests/support/with-xvfb.sh" --wm env QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy \
  "$bench" idle-side-by-side "$program" "$bare" "$seconds" ${earlier:+"$earlier"}
echo "== $starts starts of each, in turn (Xvfb without a window manager: the window is mapped on the root)"
"$root/tests/support/with-xvfb.sh" env QT_QPA_PLATFORM=xcb \
  "$bench" start-side-by-side "$program" "$peer" "Joystick Preferences" "$starts"
if [ -n "$earlier" ]; then
  echo "== the same with the earlier build as the tester"
  "$root/tests/support/with-xvfb.sh" env QT_QPA_PLATFORM=xcb \
    "$bench" start-side-by-side "$earlier" "$peer" "Joystick Preferences" "$starts"
fi
echo "load after: $(cat /proc/loadavg)"
