#include "ui/ini_file.h"

#include <QFile>
#include <QSaveFile>

#include "ui/ini_document.h"
#include "ui/profile_integer.h"

namespace ui {
namespace {

// The profile service reads values into a buffer of 2048 characters.
constexpr qsizetype kMaxValueLength = 2047;

std::optional<QByteArray> readWholeFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  return file.readAll();
}

}  // namespace

IniWriteError::IniWriteError(const QString& path)
    : std::runtime_error(QStringLiteral("%1 に書き込めません").arg(path).toStdString()) {}

IniFile::IniFile(QString path) : path_(std::move(path)) {}

QString IniFile::readString(const QString& section, const QString& key,
                            const QString& fallback) const {
  const std::optional<QByteArray> bytes = readWholeFile(path_);
  if (!bytes) return fallback;
  const std::optional<QString> value = IniDocument(*bytes).value(section, key);
  return value ? value->first(std::min(value->size(), kMaxValueLength)) : fallback;
}

int IniFile::readInteger(const QString& section, const QString& key, int fallback) const {
  const QString text = readString(section, key, QString());
  return parseProfileInteger(text).value_or(fallback);
}

bool IniFile::readBool(const QString& section, const QString& key, bool fallback) const {
  return readInteger(section, key, fallback ? 1 : 0) != 0;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value) {
  QByteArray old;
  if (QFile::exists(path_)) {
    // A file that is there but cannot be read is not replaced: its content would be lost.
    std::optional<QByteArray> bytes = readWholeFile(path_);
    if (!bytes) throw IniWriteError(path_);
    old = std::move(*bytes);
  }
  IniDocument document(old);
  document.setValue(section, key, value);
  const QByteArray bytes = document.bytes();

  // Written beside the old file and renamed over it, so a save is never left half done.
  // A folder that takes no new file (a portable copy in a read-only folder) may still
  // let us write the file itself, as the profile service would.
  QSaveFile file(path_);
  file.setDirectWriteFallback(true);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
    throw IniWriteError(path_);
}

void IniFile::writeInteger(const QString& section, const QString& key, int value) {
  writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString& section, const QString& key, bool value) {
  writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

}  // namespace ui
