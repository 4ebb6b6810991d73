/*
 * Works out the user's folders for the program's data and for saved files, and asks the kernel
 * whether a path is writable.
 */
#include "platform/data_folder.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace platform {

QString userDataFolder() {
  QString base = qEnvironmentVariable("XDG_DATA_HOME");
  // An empty or relative value falls back to the home folder's .local/share.
  if (!QDir::isAbsolutePath(base)) base = QDir::homePath() + QStringLiteral("/.local/share");
  return QDir::cleanPath(base) + QStringLiteral("/PochiponSW/");
}

QString userDocumentsFolder() {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // An empty documents location, or one that is not an existing folder, falls back to home.
  const QString folder =
      !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
  return QDir::cleanPath(folder) + u'/';
}

bool userMayWrite(const QString& path) {
  // The kernel's own answer: modes, owners, ACLs and read-only mounts all count.
  return access(QFile::encodeName(path).constData(), W_OK) == 0;
}

}  // namespace platform
