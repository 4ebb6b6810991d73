#pragma once

#include <QString>
#include <stdexcept>

namespace ui {

// Raised when the file cannot be written: "<path> に書き込めません".
class IniWriteError : public std::runtime_error {
 public:
  explicit IniWriteError(const QString& path);
};

// An INI file in CP932 with the Windows profile-string behaviour: sections and keys
// matched without regard to ASCII case, blanks around a value dropped on reading, at
// most 2047 characters of a value seen. Each read and each write opens the file anew.
// A write replaces the value in place, keeps every other line and the file's order,
// appends a missing key to its section and a missing section at the end, and replaces
// the file whole through a temporary file in the same folder; a file the user may write
// in a folder that takes no new file is written in place. New lines end with CRLF; a
// character with no CP932 form, or a line break, in a value is written as '?'. Comment
// lines (';'), lines without '=' and keys before the first section are never matched.
class IniFile {
 public:
  explicit IniFile(QString path);
  const QString& path() const { return path_; }

  QString readString(const QString& section, const QString& key,
                     const QString& fallback) const;
  // Decimal with an optional sign, or hexadecimal when longer than two characters and
  // starting with "0x"/"0X"; anything else gives the fallback.
  int readInteger(const QString& section, const QString& key, int fallback) const;
  // An integer as above; any value but 0 is true.
  bool readBool(const QString& section, const QString& key, bool fallback) const;

  void writeString(const QString& section, const QString& key, const QString& value);
  void writeInteger(const QString& section, const QString& key, int value);
  void writeBool(const QString& section, const QString& key, bool value);  // "1" or "0"

 private:
  QString path_;
};

}  // namespace ui
