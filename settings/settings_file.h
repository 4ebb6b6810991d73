#pragma once

#include <QString>
#include <optional>

#include "settings/settings_values.h"

namespace settings {

// The settings file of a data folder (which ends with its separator).
QString settingsFilePath(const QString& dataFolder);

struct Loaded {
  // Every key that is read back; a missing file, section or key, or a value that is no
  // number where one is expected, gives the table's default.
  Settings values;
  // For a settings file that is there but cannot be read, the message to show at start;
  // its settings then start at their defaults, and the file is left as it is.
  std::optional<QString> problem;
};

// Reads the settings file of the data folder.
Loaded load(const QString& dataFolder);

// Every key of the table in order into the settings file of the data folder as it is
// now, then that file saved whole. A save that fails leaves the file as it was and gives
// the message to show.
std::optional<QString> save(const QString& dataFolder, const Settings& values);

}  // namespace settings
