#!/bin/bash
# PID 1 of the VM, on the overlay root: the kernel file systems, the input modules,
# udev, then the job from the writable share, and power off. The job's output goes
# straight to a file there: a pipe held open by a process left running would keep this
# script waiting.
export PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
mount -t proc proc /proc
mount -t sysfs sys /sys
mount -t devtmpfs dev /dev
mkdir -p /dev/pts /dev/shm
mount -t devpts devpts /dev/pts
mount -t tmpfs -o mode=1777 shm /dev/shm
# The host's /tmp stays, writable in the overlay, as the job's tree may have been cloned
# there; the host's X sockets and locks go, so that the guest's XWayland is display :0.
rm -rf /tmp/.X11-unix /tmp/.X[0-9]*-lock
mount -t tmpfs -o mode=755 run /run
mkdir -p /run/out
mount -t 9p -o trans=virtio,version=9p2000.L out /run/out
out=/run/out
. $out/job
# The job writes what the host is to see there too.
export POCHI_VM_OUT=$out

power_off() {
  sync
  busybox poweroff -f
}
# However the job ends, the VM powers off.
(sleep $((guest_timeout + 30)); echo "second stage: the job ran out of time" >>$out/console.log; power_off) &

{
  echo "kernel $(uname -r), $(nproc) CPUs, up $(cut -d' ' -f1 /proc/uptime) s"
  modprobe -a uinput evdev
  mkdir -p /run/udev
  /lib/systemd/systemd-udevd --daemon
  # Only the devices the job uses: triggering every device costs many seconds of rules.
  udevadm trigger --action=add --subsystem-match=input --subsystem-match=misc
  udevadm settle --timeout=60
  echo "udev settled, up $(cut -d' ' -f1 /proc/uptime) s"
} >$out/boot.log 2>&1

timeout --kill-after=10 "$guest_timeout" "${job[@]}" >$out/job.log 2>&1
echo $? >$out/status
echo "job ended, up $(cut -d' ' -f1 /proc/uptime) s" >>$out/boot.log
power_off
