#include "tests/e2e/cp932_files.h"

#include <QFile>
#include <QStringList>
#include <iconv.h>

#include <ostream>

namespace {

std::optional<QByteArray> convert(const QByteArray& input, const char* to, const char* from) {
  iconv_t converter = iconv_open(to, from);
  if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  QByteArray output(input.size() * 4 + 16, '\0');
  char* in = const_cast<char*>(input.constData());
  size_t inLeft = static_cast<size_t>(input.size());
  char* out = output.data();
  size_t outLeft = static_cast<size_t>(output.size());
  const size_t result = iconv(converter, &in, &inLeft, &out, &outLeft);
  iconv_close(converter);
  if (result == static_cast<size_t>(-1) || inLeft != 0) return std::nullopt;
  output.truncate(output.size() - static_cast<qsizetype>(outLeft));
  return output;
}

}  // namespace

std::optional<QString> readCp932File(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const auto utf8 = convert(file.readAll(), "UTF-8", "CP932");
  if (!utf8) return std::nullopt;
  return QString::fromUtf8(*utf8);
}

QByteArray toCp932(const QString& text) {
  return convert(text.toUtf8(), "CP932", "UTF-8").value_or(QByteArray());
}

std::ostream& operator<<(std::ostream& out, const IniEntry& entry) {
  return out << "[" << entry.section.toStdString() << "] " << entry.key.toStdString() << "=\""
             << entry.value.toStdString() << "\"";
}

std::vector<IniEntry> iniEntries(const QString& text) {
  std::vector<IniEntry> entries;
  QString section;
  for (QString line : text.split(u'\n')) {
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
