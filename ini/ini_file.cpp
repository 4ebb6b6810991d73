#include "ini/ini_file.h"

#include "ini/profile_integer.h"
#include "platform/file_messages.h"
#include "platform/whole_file.h"

namespace ini {

IniWriteError::IniWriteError(const QString& path)
    : std::runtime_error(platform::cannotWriteMessage(path).toStdString()) {}

IniFile::IniFile(QString path) : path_(std::move(path)) {
  platform::WholeFile file = platform::readWholeFile(path_, kLargestReadFile);
  tooLarge_ = file.state == platform::WholeFile::State::TooLarge;
  unreadable_ = tooLarge_ || file.state == platform::WholeFile::State::Unreadable;
  document_ = IniDocument(file.bytes);
}

QString IniFile::readString(const QString& section, const QString& key,
                            const QString& fallback) const {
  const std::optional<QString> value = document_.value(section, key);
  return value ? value->first(std::min(value->size(), kLongestValue)) : fallback;
}

int IniFile::readInteger(const QString& section, const QString& key, int fallback) const {
  const QString text = readString(section, key, QString());
  return parseProfileInteger(text).value_or(fallback);
}

bool IniFile::readBool(const QString& section, const QString& key, bool fallback) const {
  return readInteger(section, key, fallback ? 1 : 0) != 0;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value) {
  document_.setValue(section, key, value);
}

void IniFile::writeInteger(const QString& section, const QString& key, int value) {
  writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString& section, const QString& key, bool value) {
  writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::save() const {
  // A file that is there but could not be read is not replaced: its content would be lost.
  if (unreadable_ || !platform::saveWholeFile(path_, document_.bytes())) throw IniWriteError(path_);
}

}  // namespace ini
