#pragma once

#include <QString>

namespace platform {

// The user's own folder for the program's files, ending with '/':
// $XDG_DATA_HOME/PochiponSW/, or ~/.local/share/PochiponSW/ when that is unset or
// not an absolute path.
QString userDataFolder();

// Whether this user may write the file, or add files to the folder; false when it is
// not there.
bool userMayWrite(const QString& path);

}  // namespace platform
