/*
 * Mounts a 256 KiB tmpfs on a temporary folder inside a private mount namespace, keeping the
 * reason when any step fails. Filling and emptying go through a single filler file in that folder.
 * The destructor detaches the mount.
 */
#include "tests/support/full_tmpfs.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>
#include <QFile>
#include <cerrno>
#include <cstring>

namespace {

const char kFiller[] = "filler";

QString systemError(const char* what) {
  return QStringLiteral("%1: %2").arg(QString::fromLatin1(what),
                                      QString::fromLocal8Bit(std::strerror(errno)));
}

}  // namespace

FullTmpfs::FullTmpfs() {
  if (!mountPoint_.isValid()) {
    reason_ = QStringLiteral("no temporary folder for the mount");
    return;
  }
  // The mount stays this process's own, and goes with it.
  if (unshare(CLONE_NEWNS) != 0) {
    reason_ = systemError("cannot make a private mount namespace (not root?)");
    return;
  }
  // Until every mount is marked private, the tmpfs mount could still propagate through shared
  // mounts to the namespace this one was copied from.
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
    reason_ = systemError("cannot make the mounts private");
    return;
  }
  const QByteArray point = QFile::encodeName(mountPoint_.path());
  if (mount("pochi-full", point.constData(), "tmpfs", MS_NOSUID | MS_NODEV,
            "size=256k,mode=0755") != 0) {
    reason_ = systemError("cannot mount a tmpfs");
    return;
  }
  mounted_ = true;
}

FullTmpfs::~FullTmpfs() {
  // MNT_DETACH takes the mount away at once, even while something in it is still open.
  if (mounted_) umount2(QFile::encodeName(mountPoint_.path()).constData(), MNT_DETACH);
}

bool FullTmpfs::fill() {
  const QByteArray path = QFile::encodeName(folder() + QLatin1String(kFiller));
  const int fd = open(path.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  static const char block[4096] = {};
  // Down to single bytes, so that not even the rest of a page is left.
  for (size_t size = sizeof block; size > 0; size /= 2) {
    while (write(fd, block, size) == static_cast<ssize_t>(size)) {
    }
  }
  // Only ENOSPC from the write that ended the last loop counts as full; any other failure gives
  // false.
  const bool full = errno == ENOSPC;
  close(fd);
  return full;
}

void FullTmpfs::empty() { QFile::remove(folder() + QLatin1String(kFiller)); }
