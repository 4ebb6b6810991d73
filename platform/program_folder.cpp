#include "platform/program_folder.h"

#include <QDir>
#include <QFileInfo>

namespace platform {

namespace {

QFileInfo runningProgram() {
  return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget());
}

}  // namespace

QString programFolder() { return runningProgram().absolutePath() + QLatin1Char('/'); }

QString programFileName() { return runningProgram().fileName(); }

bool isInstalledCopy(const QString& programFolder) {
  return QFileInfo::exists(programFolder + QStringLiteral(POCHI_INSTALLED_MARK));
}

QString shippedFilesFolder(const QString& programFolder) {
  if (!isInstalledCopy(programFolder)) return programFolder;
  return QDir::cleanPath(programFolder + QStringLiteral(POCHI_SHIPPED_FROM_PROGRAM)) +
         QLatin1Char('/');
}

}  // namespace platform
