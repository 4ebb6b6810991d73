#include "platform/watched_start.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <cerrno>
#include <vector>

namespace platform {

namespace {

// Reads what the watcher or the starting program wrote into the pipe before closing it:
// the count of bytes read, 0 at once if it was closed without a word.
ssize_t readWhole(int fd, void* buffer, size_t size) {
  size_t done = 0;
  while (done < size) {
    const ssize_t got = read(fd, static_cast<char*>(buffer) + done, size - done);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += static_cast<size_t>(got);
  }
  return static_cast<ssize_t>(done);
}

void writeWhole(int fd, const void* bytes, size_t size) {
  while (size > 0) {
    const ssize_t put = write(fd, bytes, size);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return;
    bytes = static_cast<const char*>(bytes) + put;
    size -= static_cast<size_t>(put);
  }
}

}  // namespace

WatchedStarts::WatchedStarts(std::function<void()> onFailure) : onFailure_(std::move(onFailure)) {}

WatchedStarts::~WatchedStarts() {
  // The watchers of programs still running learn of it only when they write.
  for (QSocketNotifier* notifier : watched_.findChildren<QSocketNotifier*>())
    close(static_cast<int>(notifier->socket()));
}

// The program runs as a grandchild: the child between only waits for it and passes its
// exit status on through a pipe, so this program never waits and its end, which ends
// nothing it started, leaves a browser open. Between fork and exec only calls that are
// safe there are made; everything else is prepared before.
bool WatchedStarts::start(const QString& program, const QStringList& arguments,
                          const QString& workingFolder) {
  const QString path =
      program.contains(QLatin1Char('/')) ? program : QStandardPaths::findExecutable(program);
  if (path.isEmpty()) {
    fail();
    return false;
  }
  std::vector<QByteArray> words{QFile::encodeName(path)};
  for (const QString& argument : arguments) words.push_back(argument.toLocal8Bit());
  std::vector<char*> argv;
  for (QByteArray& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const QByteArray folder = QFile::encodeName(workingFolder);

  int started[2];  // the program's exec error, or closed once it runs
  int ended[2];    // the program's exit status, from the watcher
  if (pipe2(started, O_CLOEXEC) != 0) {
    fail();
    return false;
  }
  if (pipe2(ended, O_CLOEXEC) != 0) {
    close(started[0]);
    close(started[1]);
    fail();
    return false;
  }
  const pid_t watcher = fork();
  if (watcher == 0) {
    close(started[0]);
    close(ended[0]);
    const pid_t child = fork();
    if (child == 0) {
      close(ended[1]);
      if (!folder.isEmpty() && chdir(folder.constData()) != 0) {
        const int error = errno;
        writeWhole(started[1], &error, sizeof error);
        _exit(127);
      }
      execv(argv[0], argv.data());
      const int error = errno;
      writeWhole(started[1], &error, sizeof error);
      _exit(127);
    }
    close(started[1]);
    int status = 0;
    while (child > 0 && waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    const int code = child < 0           ? 127
                     : WIFEXITED(status) ? WEXITSTATUS(status)
                                         : 128 + WTERMSIG(status);
    // A write after this program has ended gets SIGPIPE, which only ends the watcher.
    writeWhole(ended[1], &code, sizeof code);
    _exit(0);
  }
  close(started[1]);
  close(ended[1]);
  int error = 0;
  const bool running = watcher > 0 && readWhole(started[0], &error, sizeof error) == 0;
  close(started[0]);
  if (!running) {
    close(ended[0]);
    if (watcher > 0) waitpid(watcher, nullptr, 0);
    fail();
    return false;
  }
  auto* notifier = new QSocketNotifier(ended[0], QSocketNotifier::Read, &watched_);
  QObject::connect(notifier, &QSocketNotifier::activated, notifier, [this, notifier, watcher] {
    notifier->setEnabled(false);
    const int fd = static_cast<int>(notifier->socket());
    int code = 0;
    const bool told = readWhole(fd, &code, sizeof code) == sizeof code;
    close(fd);
    waitpid(watcher, nullptr, 0);
    notifier->deleteLater();
    if (!told || code != 0) fail();
  });
  return true;
}

void WatchedStarts::fail() {
  if (onFailure_) onFailure_();
}

}  // namespace platform
