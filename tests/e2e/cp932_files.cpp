/*
 * Parses INI text line by line, keeping the last section header and splitting key lines at their
 * first '='; a lookup returns the first matching entry, so the earlier of two duplicate keys wins.
 */
#include "tests/e2e/cp932_files.h"

#include <QStringList>

#include <ostream>

std::ostream& operator<<(std::ostream& out, const IniEntry& entry) {
  return out << "[" << entry.section.toStdString() << "] " << entry.key.toStdString() << "=\""
             << entry.value.toStdString() << "\"";
}

std::vector<IniEntry> iniEntries(const QString& text) {
  std::vector<IniEntry> entries;
  QString section;
  for (QString line : text.split(u'\n')) {
    // Drops the CR, so CRLF files split like LF ones.
    if (line.endsWith(u'\r')) line.chop(1);
    if (line.startsWith(u'[') && line.endsWith(u']')) {
      section = line.mid(1, line.size() - 2);
    } else if (const qsizetype equals = line.indexOf(u'='); equals > 0) {
      entries.push_back({section, line.left(equals), line.mid(equals + 1)});
    }
  }
  return entries;
}

std::optional<QString> iniValue(const std::vector<IniEntry>& entries, const QString& section,
                                const QString& key) {
  for (const IniEntry& entry : entries)
    if (entry.section == section && entry.key == key) return entry.value.trimmed();
  return std::nullopt;
}
