/*
 * Collects the file names the program saves into its data folder: the settings file and each
 * switch's notes file. It then has the platform clear leftovers of saves whose name is one of
 * these, or ends in .csv or .pdf in any letter case.
 */
#include "app/save_leftovers.h"

#include <QFileInfo>

#include "notes/notes_file.h"
#include "platform/switch_count.h"
#include "platform/whole_file.h"
#include "settings/settings_file.h"

using namespace Qt::Literals::StringLiterals;

namespace app {

void removeLeftoversOfSaves(const QString& dataFolder) {
  QStringList ours{QFileInfo(settings::settingsFilePath(dataFolder)).fileName()};
  for (int n = 1; n <= platform::kSwitchCount; ++n)
    ours << QFileInfo(notes::notesFilePath(dataFolder, n)).fileName();
  platform::removeLeftoversOfSavesIn(dataFolder, [&](const QString& saved) {
    return ours.contains(saved) || saved.endsWith(u".csv"_s, Qt::CaseInsensitive) ||
           saved.endsWith(u".pdf"_s, Qt::CaseInsensitive);
  });
}

}  // namespace app
