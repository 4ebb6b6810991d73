#pragma once

// Whether a picture's path survives the settings file as it was chosen.

#include <QString>

namespace pictures {

// The settings file gives back a value of at most this many characters.
inline constexpr qsizetype kLongestStoredPath = 2047;

enum class PathStorage {
  AsItIs,
  ControlCharacter,  // a line break or another control character would break its line
  TooLong,
  NotCp932,          // some character would come back as "?"
};

PathStorage pathStorage(const QString& path);

}  // namespace pictures
