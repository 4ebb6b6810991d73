#include "app/data_folder.h"

#include <QDir>

#include "notes/notes_file.h"
#include "platform/data_folder.h"
#include "platform/program_folder.h"
#include "settings/settings_file.h"

namespace app {

QString dataFolderFor(const QString& programFolder) {
  if (!platform::isInstalledCopy(programFolder) &&
      (platform::userMayWrite(programFolder) ||
       platform::userMayWrite(settings::settingsFilePath(programFolder))))
    return programFolder;
  const QString dataFolder = platform::userDataFolder();
  // A folder that cannot be made shows up at the first save, whose message names the file.
  if (QDir().mkpath(dataFolder))
    notes::seedNotesFiles(platform::shippedFilesFolder(programFolder), dataFolder);
  return dataFolder;
}

}  // namespace app
