#pragma once

#include <QString>

namespace app {

// Removes from the data folder the new files that saves of the settings file and the
// notes files left when they were killed, once they are over a minute old; a younger one
// may be the save in progress of another copy sharing a portable folder.
void removeLeftoversOfSaves(const QString& dataFolder);

}  // namespace app
