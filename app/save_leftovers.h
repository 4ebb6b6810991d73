#pragma once

#include <QString>

namespace app {

// Removes from the data folder the new files that saves of the settings file, the notes
// files and CSV and PDF exports made there left when they were killed, once they are over
// a minute old; a younger one may be the save in progress of another copy sharing a
// portable folder. An export elsewhere loses its leftovers at its next save.
void removeLeftoversOfSaves(const QString& dataFolder);

}  // namespace app
