#pragma once

// Whether a picture's path survives the settings file as it was chosen.

#include <QString>

#include "ini/ini_file.h"

namespace pictures {

inline constexpr qsizetype kLongestStoredPath = ini::kLongestValue;

enum class PathStorage {
  AsItIs,
  ControlCharacter,  // a line break or another control character would break its line
  TooLong,
  NotCp932,  // some character would come back as "?"
};

PathStorage pathStorage(const QString& path);

}  // namespace pictures
