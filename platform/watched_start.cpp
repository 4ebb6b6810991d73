#include "platform/watched_start.h"

#include <sys/wait.h>
#include <unistd.h>

#include <QProcess>
#include <cerrno>

namespace platform {

namespace {

// Runs in the started child before it becomes the program: it forks once more, the
// grandchild goes on to become the program, and the child only waits for it and ends
// with its status. Ending the child, as QProcess does when this program ends, leaves
// the program running.
void becomeTheProgramsWatcher() {
  const pid_t program = fork();
  if (program <= 0) return;  // the grandchild, or no fork at all: the program runs here
  // Qt learns that the program started once the last copy of its report pipe closes; the
  // program's own copy closes when it starts, the watcher's here.
  close_range(3, ~0U, 0);
  int status = 0;
  while (waitpid(program, &status, 0) < 0 && errno == EINTR) {
  }
  _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
}

}  // namespace

WatchedStarts::WatchedStarts(std::function<void()> onFailure) : onFailure_(std::move(onFailure)) {}

WatchedStarts::~WatchedStarts() {
  // Without the wait QProcess warns of each program that still runs; only its watcher ends.
  for (QProcess* process : watched_.findChildren<QProcess*>()) {
    process->disconnect();
    process->kill();
    process->waitForFinished();
  }
}

bool WatchedStarts::start(const QString& program, const QStringList& arguments,
                          const QString& workingFolder) {
  auto* process = new QProcess(&watched_);
  process->setProgram(program);
  process->setArguments(arguments);
  process->setWorkingDirectory(workingFolder);
  process->setStandardInputFile(QProcess::nullDevice());
  // What an opener says about its failure goes where this program's own messages go.
  process->setProcessChannelMode(QProcess::ForwardedChannels);
  process->setChildProcessModifier(becomeTheProgramsWatcher);
  QObject::connect(process, &QProcess::finished, process,
                   [this, process](int exitCode, QProcess::ExitStatus status) {
                     if (status != QProcess::NormalExit || exitCode != 0) fail();
                     process->deleteLater();
                   });
  process->start();
  if (process->waitForStarted()) return true;
  process->disconnect();
  process->deleteLater();
  fail();
  return false;
}

void WatchedStarts::fail() {
  if (onFailure_) onFailure_();
}

}  // namespace platform
