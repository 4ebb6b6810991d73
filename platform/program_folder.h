#pragma once

#include <QString>

namespace platform {

// The folder of the running program's file, ending with '/'.
QString programFolder();
// The running program's file name without its folder.
QString programFileName();
// Whether the program folder is that of an installed copy, which users never write to,
// root included: the installation put its mark there.
bool isInstalledCopy(const QString& programFolder);
// The folder of the files shipped with the program (the reaction sound, the notes, the help
// pages), ending with '/': the program folder itself for a portable copy, and the
// architecture-independent data folder of the installation for an installed one.
QString shippedFilesFolder(const QString& programFolder);

}  // namespace platform
