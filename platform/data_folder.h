#pragma once

#include <QString>

namespace platform {

// The user's own folder for the program's files, ending with '/':
// $XDG_DATA_HOME/PochiponSW/, or ~/.local/share/PochiponSW/ when that is unset or
// not an absolute path.
QString userDataFolder();

// Where a dialog that saves a file for the user starts, ending with '/': the desktop's
// documents folder (XDG_DOCUMENTS_DIR of user-dirs.dirs, else ~/Documents) where it is
// there, else the home folder.
QString userDocumentsFolder();

// Whether this user may write the file, or add files to the folder; false when it is
// not there.
bool userMayWrite(const QString& path);

}  // namespace platform
