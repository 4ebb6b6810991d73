#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "platform/shell.h"

namespace fakes {

class EventLog;

// Records web pages and shipped pages opened and programs started, in the log as
// "openUrl <url>", "openPage <file>" and "startDetached <program> [<arguments>] in <folder>".
class RecordingShell final : public platform::Shell {
 public:
  struct Launch {
    QString program;
    QStringList arguments;
    QString workingFolder;
  };

  explicit RecordingShell(EventLog* log = nullptr) : log_(log) {}

  // Without a set result, openUrl answers as the real shell does: true only for text
  // that starts with "http://" or "https://".
  void setOpenUrlResult(std::optional<bool> result) { openUrlResult_ = result; }
  void setStartDetachedResult(bool result) { startDetachedResult_ = result; }

  bool openUrl(const QString& url) override;
  bool openPage(const QString& file) override;
  bool startDetached(const QString& program, const QStringList& arguments,
                     const QString& workingFolder) override;

  const std::vector<QString>& urls() const { return urls_; }
  const std::vector<Launch>& launches() const { return launches_; }

 private:
  EventLog* log_;
  std::optional<bool> openUrlResult_;
  bool startDetachedResult_ = true;
  std::vector<QString> urls_;
  std::vector<Launch> launches_;
};

}  // namespace fakes
