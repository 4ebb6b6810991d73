#!/bin/bash
# The job inside the VM: a Wayland desktop as a user's session has one (seatd, sway
# headless on real libinput devices, XWayland, and wev focused, recording keys and
# buttons), then the cases, which make their devices through /dev/uinput.
# Usage: desktop.sh CASES_PROGRAM [ARGUMENTS...]
set -u
out=$POCHI_VM_OUT
user=pochi
home=/tmp/pochi-home

fail() {
  echo "desktop: $*"
  exit 1
}

# Tries a command every 100 ms for up to a minute.
wait_for() {
  for _ in $(seq 600); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

stamp() {
  echo "desktop: $*, $(cut -d' ' -f1 /proc/uptime) s after boot"
}

as_user() {
  runuser -u "$user" -- env -i PATH=/usr/bin:/bin HOME="$home" XDG_RUNTIME_DIR="$runtime" \
    LANG=C.UTF-8 "$@"
}

useradd --create-home --home-dir "$home" --groups input,video "$user" || fail "no user"
runtime=/run/user/$(id -u "$user")
install -d -m 700 -o "$user" -g "$user" "$runtime"
# What the shipped rule's uaccess tag gives the user at the seat, without a logind here.
chgrp "$user" /dev/uinput && chmod 660 /dev/uinput
install -d -m 1777 /tmp/.X11-unix

stamp "user made"
seatd -g "$user" >"$out/seatd.log" 2>&1 &
wait_for test -S /run/seatd.sock || fail "seatd did not start"

cat >"$home/sway.config" <<'CONFIG'
xwayland force
focus_follows_mouse no
CONFIG
as_user WLR_BACKENDS=headless,libinput WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
  LIBSEAT_BACKEND=seatd sway --config "$home/sway.config" >"$out/sway.log" 2>&1 &

wait_for test -S "$runtime/wayland-1" || fail "sway did not start"
sway_pid=$(pidof sway)
stamp "sway runs"
swaysock=$(wait_for ls "$runtime"/sway-ipc.*.sock && ls "$runtime"/sway-ipc.*.sock)
export DISPLAY=:0 WAYLAND_DISPLAY=wayland-1 XDG_RUNTIME_DIR=$runtime SWAYSOCK=$swaysock
# XWayland lets in only its own user: this lets in root's X tools (the cases).
wait_for as_user DISPLAY=:0 xhost +si:localuser:root || fail "XWayland did not start"

stamp "XWayland runs"
# wev's standard output is a file: line-buffered, so each event is there at once.
as_user WAYLAND_DISPLAY=wayland-1 stdbuf -oL wev >"$out/wev.log" 2>&1 &
wait_for bash -c 'swaymsg -t get_tree | grep -q "\"app_id\": \"wev\""' || fail "no wev window"
stamp "wev runs"

export POCHI_VM_USER=$user POCHI_VM_HOME=$home POCHI_SWAY_PID=$sway_pid
"$@"
