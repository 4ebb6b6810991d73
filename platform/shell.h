#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// Opening web pages and shipped pages, and starting the help launcher, never through a
// command shell.
class Shell {
 public:
  virtual ~Shell() = default;
  // Opens text that starts with "http://" or "https://" in the desktop's browser;
  // anything else is not opened and gives false.
  virtual bool openUrl(const QString& url) = 0;
  // Opens a page file shipped with the program in the desktop's browser; false when it is
  // not there.
  virtual bool openPage(const QString& file) = 0;
  // Starts a program with an argument list and a working folder, without waiting.
  virtual bool startDetached(const QString& program, const QStringList& arguments,
                             const QString& workingFolder) = 0;
};

}  // namespace platform
