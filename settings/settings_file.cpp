#include "settings/settings_file.h"

#include "settings/settings_table.h"
#include "ui/ini_file.h"

namespace settings {

namespace {

template <typename... Handlers>
struct Overloaded : Handlers... {
  using Handlers::operator()...;
};

}  // namespace

QString settingsFilePath(const QString& programFolder) {
  return programFolder + QStringLiteral("PochiponSW.ini");
}

Settings readSettings(const ui::IniFile& file) {
  Settings settings;
  for (const Row& row : settingsTable()) {
    std::visit(
        Overloaded{
            [&](const BoolKey& key) {
              settings.*key.field = file.readBool(row.section, row.key, key.fallback);
            },
            [&](const IntegerKey& key) {
              settings.*key.field = file.readInteger(row.section, row.key, key.fallback);
            },
            [&](const StringKey& key) {
              if (key.fallback)
                settings.*key.field = file.readString(row.section, row.key, *key.fallback);
            },
            [&](const PictureKey& key) {
              settings.picturePaths.at(key.index) = file.readString(row.section, row.key, {});
            },
        },
        row.value);
  }
  return settings;
}

void writeSettings(ui::IniFile& file, const Settings& settings) {
  for (const Row& row : settingsTable()) {
    std::visit(
        Overloaded{
            [&](const BoolKey& key) { file.writeBool(row.section, row.key, settings.*key.field); },
            [&](const IntegerKey& key) {
              file.writeInteger(row.section, row.key, settings.*key.field);
            },
            [&](const StringKey& key) {
              file.writeString(row.section, row.key, settings.*key.field);
            },
            [&](const PictureKey& key) {
              file.writeString(row.section, row.key, settings.picturePaths.at(key.index));
            },
        },
        row.value);
  }
  file.save();
}

QString unreadableSettingsMessage(const QString& path) {
  return QStringLiteral("ファイル %1 は開けません").arg(path);
}

}  // namespace settings
