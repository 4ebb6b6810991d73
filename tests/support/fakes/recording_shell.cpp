/*
 * Records each shell request in its own list and, when a log is given, in the shared log, then
 * answers with the set result or a default.
 */
#include "tests/support/fakes/recording_shell.h"

#include "tests/support/fakes/event_log.h"

namespace fakes {

bool RecordingShell::openUrl(const QString& url) {
  urls_.push_back(url);
  if (log_) log_->record("openUrl", url.toStdString());
  // A set result overrides the scheme check, even for a URL that would fail it.
  if (openUrlResult_) return *openUrlResult_;
  return url.startsWith("http://") || url.startsWith("https://");
}

bool RecordingShell::openPage(const QString& file) {
  if (log_) log_->record("openPage", file.toStdString());
  return true;
}

bool RecordingShell::startDetached(const QString& program, const QStringList& arguments,
                                   const QString& workingFolder) {
  launches_.push_back({program, arguments, workingFolder});
  if (log_)
    log_->record("startDetached",
                 (program + " [" + arguments.join(' ') + "] in " + workingFolder).toStdString());
  return startDetachedResult_;
}

}  // namespace fakes
