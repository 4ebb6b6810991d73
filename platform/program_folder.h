#pragma once

#include <QString>

namespace platform {

// The folder of the running program's file, ending with '/'.
QString programFolder();
// The running program's file name without its folder.
QString programFileName();

}  // namespace platform
