#include "platform/program_folder.h"

#include <QFileInfo>

namespace platform {

namespace {

QFileInfo runningProgram() {
  return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget());
}

}  // namespace

QString programFolder() {
  return runningProgram().absolutePath() + QLatin1Char('/');
}

QString programFileName() {
  return runningProgram().fileName();
}

}  // namespace platform
