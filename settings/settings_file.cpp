/*
 * Maps the settings table to and from an INI file in the data folder. readSettings and
 * writeSettings each walk settingsTable() in order and std::visit each row's kind of key, so the
 * table alone decides the sections, keys, fields and fallbacks. load always returns values, with a
 * message when the file is too large or unreadable. save returns the text of an IniWriteError
 * instead of letting it escape.
 */
#include "settings/settings_file.h"

#include "ini/ini_file.h"
#include "platform/file_messages.h"
#include "settings/settings_table.h"

namespace settings {

namespace {

Settings readSettings(const ini::IniFile& file) {
  Settings settings;
  for (const Row& row : settingsTable()) {
    std::visit(Overloaded{
                   [&](const BoolKey& key) {
                     settings.*key.field = file.readBool(row.section, row.key, key.fallback);
                   },
                   [&](const IntegerKey& key) {
                     settings.*key.field = file.readInteger(row.section, row.key, key.fallback);
                   },
                   [&](const StringKey& key) {
                     // A string key with no fallback is never read, so version keeps its empty
                     // default whatever the file holds.
                     if (key.fallback)
                       settings.*key.field = file.readString(row.section, row.key, *key.fallback);
                   },
                   [&](const EventChoiceKey& key) {
                     // std::array::at throws for an index past the end, so event and picture
                     // indices in the table must stay below the array sizes.
                     settings.eventKeys.at(key.index) = file.readBool(row.section, row.key, false);
                   },
                   [&](const PictureKey& key) {
                     settings.picturePaths.at(key.index) =
                         file.readString(row.section, row.key, {});
                   },
               },
               row.value);
  }
  return settings;
}

void writeSettings(ini::IniFile& file, const Settings& settings) {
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
            [&](const EventChoiceKey& key) {
              file.writeBool(row.section, row.key, settings.eventKeys.at(key.index));
            },
            [&](const PictureKey& key) {
              file.writeString(row.section, row.key, settings.picturePaths.at(key.index));
            },
        },
        row.value);
  }
  // The file is saved once, after every row has been set; an IniWriteError thrown at any point
  // here is caught in save.
  file.save();
}

}  // namespace

QString settingsFilePath(const QString& dataFolder) {
  return dataFolder + QStringLiteral("PochiponSW.ini");
}

Loaded load(const QString& dataFolder) {
  const ini::IniFile file(settingsFilePath(dataFolder));
  Loaded loaded{readSettings(file), std::nullopt};
  // Size is checked before readability, so a file that is both too large and unreadable gets only
  // the size message.
  if (file.tooLarge())
    loaded.problem = platform::tooLargeMessage(file.path(), ini::kLargestReadFile);
  else if (file.unreadable())
    loaded.problem = platform::cannotOpenMessage(file.path());
  return loaded;
}

std::optional<QString> save(const QString& dataFolder, const Settings& values) {
  ini::IniFile file(settingsFilePath(dataFolder));
  try {
    writeSettings(file, values);
    return std::nullopt;
  } catch (const ini::IniWriteError& error) {
    // The exception's text is taken as UTF-8 to become the message shown.
    return QString::fromUtf8(error.what());
  }
}

}  // namespace settings
