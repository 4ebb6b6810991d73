#!/bin/busybox sh
# The initramfs: loads the modules for virtio, 9p and overlayfs, lays a memory overlay
# over the host's root file system (shared read-only) and hands over to the second stage
# in it.
/bin/busybox mkdir -p /proc /sys /dev /lower /upper /root
/bin/busybox mount -t proc proc /proc
/bin/busybox mount -t devtmpfs dev /dev
while read -r module; do
  /bin/busybox insmod "/modules/$module.ko" || echo "first stage: insmod $module failed"
done </modules/order

# The virtio devices arrive asynchronously: try until the share's tag is there.
for _ in $(/bin/busybox seq 200); do
  /bin/busybox mount -t 9p -o trans=virtio,version=9p2000.L,ro,cache=loose,msize=512000 \
    hostroot /lower 2>/dev/null && break
  /bin/busybox sleep 0.1
done
/bin/busybox mount -t tmpfs -o mode=755 upper /upper
/bin/busybox mkdir -p /upper/data /upper/work
/bin/busybox mount -t overlay -o lowerdir=/lower,upperdir=/upper/data,workdir=/upper/work \
  root /root || { echo "first stage: no overlay root"; /bin/busybox poweroff -f; }
/bin/busybox umount /dev /proc
exec /bin/busybox switch_root /root /bin/bash "$pochi_second_stage"
