#pragma once

#include <QString>

#include "settings/settings_values.h"

namespace ui {
class IniFile;
}

namespace settings {

// The settings file of a program folder (which ends with its separator).
QString settingsFilePath(const QString& programFolder);

// Every key that is read back; a missing file, section or key, or a value that is no
// number where one is expected, gives the table's default.
Settings readSettings(const ui::IniFile& file);

// Every key of the table in order, each through its own write. The first write that
// fails throws ui::IniWriteError and the keys after it are not written.
void writeSettings(ui::IniFile& file, const Settings& settings);

}  // namespace settings
