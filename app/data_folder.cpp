#include "app/data_folder.h"

#include <QDir>
#include <QFile>

#include "platform/data_folder.h"
#include "platform/joystick.h"
#include "settings/settings_file.h"

namespace app {

namespace {

void seedNotes(const QString& programFolder, const QString& dataFolder) {
  for (int n = 1; n <= platform::kSwitchCount; ++n) {
    const QString name = QString::number(n) + QStringLiteral(".txt");
    const QString copy = dataFolder + name;
    if (QFile::exists(copy)) continue;
    // The shipped file may be read-only; the user's copy is the user's to edit.
    if (QFile::copy(programFolder + name, copy))
      QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                      QFile::ReadOther);
  }
}

}  // namespace

QString dataFolderFor(const QString& programFolder) {
  if (platform::userMayWrite(programFolder) ||
      platform::userMayWrite(settings::settingsFilePath(programFolder)))
    return programFolder;
  const QString dataFolder = platform::userDataFolder();
  // A folder that cannot be made shows up at the first save, whose message names the file.
  if (QDir().mkpath(dataFolder)) seedNotes(programFolder, dataFolder);
  return dataFolder;
}

}  // namespace app
