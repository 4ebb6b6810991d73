#include "app/save_leftovers.h"

#include "notes/notes_file.h"
#include "platform/switch_count.h"
#include "platform/whole_file.h"
#include "settings/settings_file.h"

namespace app {

void removeLeftoversOfSaves(const QString& dataFolder) {
  platform::removeLeftoversOfSaves(settings::settingsFilePath(dataFolder));
  for (int n = 1; n <= platform::kSwitchCount; ++n)
    platform::removeLeftoversOfSaves(notes::notesFilePath(dataFolder, n));
}

}  // namespace app
