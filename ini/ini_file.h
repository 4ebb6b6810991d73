#pragma once

#include <QString>
#include <stdexcept>

#include "ini/ini_document.h"

namespace ini {

// The profile service reads values into a buffer of 2048 characters: a longer value
// comes back cut to this many.
inline constexpr qsizetype kLongestValue = 2047;

// Raised when the file cannot be written, with platform::cannotWriteMessage as its text.
class IniWriteError : public std::runtime_error {
 public:
  explicit IniWriteError(const QString& path);
};

// A larger file is not read. The megabyte between this and what a save may write
// (platform::kMaxWholeFileSize) is far more than every key of the settings with its
// longest value adds, so that a file that was read can be saved after any change.
inline constexpr qint64 kLargestReadFile = 15 * 1024 * 1024;

// An INI file in CP932 with the Windows profile-string behaviour: sections and keys
// matched without regard to ASCII case, blanks around a value and then one pair of
// matching quotes around it dropped on reading, at most 2047 characters of a value seen.
// The file is read once, when the object is made; reads and writes work on that copy,
// and save() writes it back whole. A write replaces the value in place, keeps every
// other line and the file's order, appends a missing key to its section and a missing
// section at the end. New lines end with CRLF; a character with no CP932 form, or a line
// break, in a value is written as '?'. Comment lines (';'), lines without '=' and keys
// before the first section are never matched.
class IniFile {
 public:
  explicit IniFile(QString path);
  const QString& path() const { return path_; }
  // The file is there but could not be read (no regular file, too large, no access): it
  // reads as empty, and save() leaves it as it is.
  bool unreadable() const { return unreadable_; }
  // Of those, a file over kLargestReadFile.
  bool tooLarge() const { return tooLarge_; }

  QString readString(const QString& section, const QString& key, const QString& fallback) const;
  // Decimal with an optional sign, or hexadecimal when longer than two characters and
  // starting with "0x"/"0X"; anything else gives the fallback.
  int readInteger(const QString& section, const QString& key, int fallback) const;
  // An integer as above; any value but 0 is true.
  bool readBool(const QString& section, const QString& key, bool fallback) const;

  void writeString(const QString& section, const QString& key, const QString& value);
  void writeInteger(const QString& section, const QString& key, int value);
  void writeBool(const QString& section, const QString& key, bool value);  // "1" or "0"

  // Saves what was read and written as the whole file, as platform::saveWholeFile does:
  // a reader, and the next start after a crash, find the old file or the new one; a file
  // the user may write in a folder that takes no new file is written in place. A text
  // over platform::kMaxWholeFileSize is not saved. Throws IniWriteError.
  void save() const;

 private:
  QString path_;
  bool unreadable_ = false;
  bool tooLarge_ = false;
  IniDocument document_;
};

}  // namespace ini
