#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

namespace platform {

// Starts programs that may outlive this one (a browser, the help launcher) without waiting
// for them, and tells when one could not be started or ended with a failure status, as a
// page opener does on a desktop without a browser. Ending this program never ends them.
class WatchedStarts {
 public:
  explicit WatchedStarts(std::function<void()> onFailure);
  ~WatchedStarts();
  WatchedStarts(const WatchedStarts&) = delete;
  WatchedStarts& operator=(const WatchedStarts&) = delete;

  // False when the program could not be started; the failure is told as well.
  bool start(const QString& program, const QStringList& arguments, const QString& workingFolder);

 private:
  void fail();

  std::function<void()> onFailure_;
  // The parent of the watches of programs still running.
  QObject watched_;
};

}  // namespace platform
