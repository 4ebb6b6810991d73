#pragma once

#include <QString>

namespace app {

// The folder of the settings file and the notes files, ending with '/'. A copy that is
// not installed and whose folder or settings file the user may write keeps them beside
// the program (a portable copy); any other keeps them in the user's data folder, made on
// the first start and given each shipped notes file the user does not have yet.
QString dataFolderFor(const QString& programFolder);

}  // namespace app
