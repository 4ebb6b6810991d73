#include "platform/desktop_shell.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace platform {

bool DesktopShell::openUrl(const QString& url) {
  // Anything else (a file, a program, another scheme) could start something on this machine.
  if (!url.startsWith(QLatin1String("http://")) && !url.startsWith(QLatin1String("https://"))) {
    return false;
  }
  return QDesktopServices::openUrl(QUrl(url));
}

bool DesktopShell::startDetached(const QString& program, const QStringList& arguments,
                                 const QString& workingFolder) {
  return QProcess::startDetached(program, arguments, workingFolder);
}

}  // namespace platform
