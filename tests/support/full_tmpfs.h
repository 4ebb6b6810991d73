#pragma once

#include <QString>
#include <QTemporaryDir>

// A small tmpfs of this process's own (a private mount namespace: nothing outside the
// test sees it), which can be filled to the last byte so that writes fail as on a full
// disk. Mounting needs root (or CAP_SYS_ADMIN); without it, ok() is false and reason()
// says why, for the test to skip.
class FullTmpfs {
 public:
  FullTmpfs();
  ~FullTmpfs();
  FullTmpfs(const FullTmpfs&) = delete;
  FullTmpfs& operator=(const FullTmpfs&) = delete;

  bool ok() const { return mounted_; }
  const QString& reason() const { return reason_; }
  // The mount point, ending with '/'.
  QString folder() const { return mountPoint_.path() + u'/'; }

  // Takes every byte still free with one filler file; false if the disk never filled.
  bool fill();
  // Frees the filler's space.
  void empty();

 private:
  QTemporaryDir mountPoint_;
  bool mounted_ = false;
  QString reason_;
};
