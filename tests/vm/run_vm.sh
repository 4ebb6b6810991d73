#!/usr/bin/env bash
# Boots the installed Debian kernel under qemu on this machine's own root file system
# (read-only, with a memory overlay) and runs one job inside: a command line that the
# guest runs as root once udev is up. The job's output and status come back through a
# second, writable share ($POCHI_VM_OUT in the job). Exits 77 (a skip) with the reason when this machine cannot run
# the VM.
# Usage: run_vm.sh WORK_FOLDER CPUS MEMORY_MB TIMEOUT_S JOB...
set -u

work=$1 cpus=$2 memory=$3 timeout_s=$4
shift 4
here=$(cd "$(dirname "$0")" && pwd)

skip() {
  echo "SKIP: $*"
  exit 77
}

qemu=$(command -v qemu-system-x86_64) || skip "no qemu-system-x86_64 (package qemu-system-x86)"
busybox=$(command -v busybox) || skip "no busybox (package busybox-static)"
file "$(readlink -f "$busybox")" 2>/dev/null | grep -q 'statically linked' ||
  skip "$busybox is not statically linked (package busybox-static)"

# The newest kernel whose modules are installed beside it.
kernel='' version=''
for image in $(ls -v /boot/vmlinuz-* 2>/dev/null | tac); do
  v=${image#/boot/vmlinuz-}
  if [ -f "/lib/modules/$v/modules.dep" ]; then kernel=$image version=$v; break; fi
done
[ -n "$kernel" ] || skip "no /boot/vmlinuz-* with its modules (package linux-image-amd64)"
[ -r "$kernel" ] || skip "$kernel is not readable by $(id -un)"

# The file systems the first stage needs, each after what it depends on.
modules=()
add_module() {
  local name=$1 path deps dep
  path=$(find "/lib/modules/$version/kernel" -name "$name.ko*" -print -quit)
  [ -n "$path" ] || return 0  # built into the kernel
  path=${path#/lib/modules/$version/}
  for dep in "${modules[@]}"; do [ "$dep" = "$path" ] && return 0; done
  deps=$(sed -n "s|^$path: *||p" "/lib/modules/$version/modules.dep")
  for dep in $deps; do add_module "$(basename "${dep%%.ko*}")"; done
  modules+=("$path")
}
for m in virtio_pci 9pnet_virtio 9p overlay; do add_module "$m"; done

rm -rf "$work/initramfs" "$work/out"
mkdir -p "$work/initramfs/bin" "$work/initramfs/modules" "$work/out"
cp "$(readlink -f "$busybox")" "$work/initramfs/bin/busybox"
cp "$here/first_stage.sh" "$work/initramfs/init"
for m in "${modules[@]}"; do
  case $m in
    *.ko) cp "/lib/modules/$version/$m" "$work/initramfs/modules/" ;;
    *.ko.xz) xz -dc "/lib/modules/$version/$m" >"$work/initramfs/modules/$(basename "${m%.xz}")" ;;
    *.ko.zst) zstd -qdc "/lib/modules/$version/$m" >"$work/initramfs/modules/$(basename "${m%.zst}")" ;;
  esac
  basename "${m%%.ko*}" >>"$work/initramfs/modules/order"
done
(cd "$work/initramfs" && find . | "$busybox" cpio -o -H newc 2>/dev/null) >"$work/initramfs.cpio"

# The job, for the guest's second stage to run.
{
  printf 'guest_timeout=%q\n' "$timeout_s"
  printf 'job=('
  printf '%q ' "$@"
  printf ')\n'
} >"$work/out/job"

if [ -r /dev/kvm ] && [ -w /dev/kvm ]; then
  accel=(-accel kvm -cpu host)
else
  accel=(-accel tcg,thread=multi -cpu max)
fi
echo "booting $kernel with ${accel[1]}, $cpus CPUs, $memory MB"
started=$(date +%s)
# qemu's own limit stands behind the guest's: a VM that never powers off is ended.
timeout --signal=KILL $((timeout_s + 120)) "$qemu" -machine q35 "${accel[@]}" -smp "$cpus" -m "$memory" \
  -kernel "$kernel" -initrd "$work/initramfs.cpio" \
  -append "console=ttyS0 panic=-1 i8042.nokbd i8042.noaux pochi_second_stage=$here/second_stage.sh" \
  -virtfs local,path=/,mount_tag=hostroot,security_model=none,readonly=on,multidevs=remap \
  -virtfs "local,path=$work/out,mount_tag=out,security_model=none" \
  -nic none -display none -vga none -monitor none -serial "file:$work/out/console.log" \
  -no-reboot </dev/null
qemu_status=$?
echo "the VM ran $(($(date +%s) - started)) s (qemu exit $qemu_status)"

status=$(cat "$work/out/status" 2>/dev/null)
if [ "$status" != 0 ]; then
  for f in "$work/out"/*.log; do
    [ -f "$f" ] || continue
    echo "===== $(basename "$f")"
    tail -n 200 "$f"
  done
  echo "FAIL: the job inside the VM ended with status '${status:-none}' (output in $work/out)"
  exit 1
fi
cat "$work/out/job.log"
