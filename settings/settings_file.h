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

// Every key of the table in order into the file as it was read, then the file saved
// whole. A save that fails throws ui::IniWriteError and leaves the file as it was.
void writeSettings(ui::IniFile& file, const Settings& settings);

// Shown at start for a settings file that is there but cannot be read; its settings
// then start at their defaults, and it is left as it is.
QString unreadableSettingsMessage(const QString& path);

}  // namespace settings
