/*
 * Moves a file's access and modification times a number of seconds back from the current
 * wall-clock time.
 */
#include "tests/support/file_age.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <QFile>

namespace test_support {

bool backdate(const QString& path, int seconds) {
  timespec now{};
  if (clock_gettime(CLOCK_REALTIME, &now) != 0) return false;
  const timespec then{now.tv_sec - seconds, now.tv_nsec};
  const timespec times[2] = {then, then};
  // Flags 0 makes utimensat follow a symbolic link to its target.
  return utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

}  // namespace test_support
