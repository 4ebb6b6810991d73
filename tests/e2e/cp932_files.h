#pragma once

// The program's INI files as they are on disk, read back independently of the program.

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

#include "tests/support/cp932_text.h"

using test_support::readCp932File;
using test_support::toCp932;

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
