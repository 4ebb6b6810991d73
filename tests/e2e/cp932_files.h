#pragma once

// The program's files as they are on disk: CP932 bytes, read back here with the C
// library's own converter, independent of the program's.

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

// The whole file decoded; nothing if it is missing or not valid CP932.
std::optional<QString> readCp932File(const QString& path);
QByteArray toCp932(const QString& text);

struct IniEntry {
  QString section;
  QString key;
  QString value;  // as written, blanks included
  bool operator==(const IniEntry&) const = default;
};
std::ostream& operator<<(std::ostream& out, const IniEntry& entry);

// Every key line of an INI text, in file order, under its section.
std::vector<IniEntry> iniEntries(const QString& text);
// The value of one key, blanks around it dropped as on reading; nothing if missing.
std::optional<QString> iniValue(const std::vector<IniEntry>& entries, const QString& section,
                                const QString& key);
