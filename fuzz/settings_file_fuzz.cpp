// Starts from a settings file's bytes: loads the settings, saves them as a close does, and
// loads them again.
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_check.h"
#include "ini/ini_document.h"
#include "platform/cp932.h"
#include "platform/whole_file.h"
#include "settings/settings_file.h"
#include "settings/settings_table.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// A value that reads back as written: nothing a read drops (blanks or a pair of quotes
// around it) and nothing a write replaces (line breaks, characters without a CP932 form).
bool readsBackAsWritten(const QString& value) {
  if (!platform::encodeCp932(value)) return false;
  for (const QChar c : value)
    if (c == u'\n' || c == u'\r') return false;
  const auto dropped = [](QChar c) { return c == u' ' || c == u'\t' || c == u'"' || c == u'\''; };
  return value.isEmpty() || (!dropped(value.front()) && !dropped(value.back()));
}

// Compares every field that is read back; strings only where they can read back.
bool sameSettings(const settings::Settings& read, const settings::Settings& reread,
                  bool* allStringsKept) {
  bool same = true;
  *allStringsKept = true;
  const auto compareString = [&](const QString& before, const QString& after) {
    if (!readsBackAsWritten(before))
      *allStringsKept = false;
    else if (before != after)
      same = false;
  };
  for (const settings::Row& row : settings::settingsTable()) {
    std::visit(settings::Overloaded{
                   [&](const settings::BoolKey& key) {
                     same = same && read.*key.field == reread.*key.field;
                   },
                   [&](const settings::IntegerKey& key) {
                     same = same && read.*key.field == reread.*key.field;
                   },
                   [&](const settings::StringKey& key) {
                     if (key.fallback) compareString(read.*key.field, reread.*key.field);
                   },
                   [&](const settings::EventChoiceKey& key) {
                     same = same && read.eventKeys.at(key.index) == reread.eventKeys.at(key.index);
                   },
                   [&](const settings::PictureKey& key) {
                     compareString(read.picturePaths.at(key.index),
                                   reread.picturePaths.at(key.index));
                   },
               },
               row.value);
  }
  return same;
}

// Keys the table does not know, in a section of its own and in one of the table's.
std::vector<std::optional<QString>> foreignValues(const QByteArray& bytes) {
  const ini::IniDocument document(bytes);
  const QString tableSection = settings::settingsTable().front().section;
  return {document.value(u"a"_s, u"k"_s), document.value(u"他"_s, u"鍵"_s),
          document.value(tableSection, u"k"_s), document.value(tableSection, u""_s)};
}

QByteArray fileBytes(const QString& path) { return platform::readWholeFile(path).bytes; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const QTemporaryDir folder;
  const QString dataFolder = folder.path() + u'/';
  const QString path = settings::settingsFilePath(dataFolder);
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  {
    QFile file(path);
    fuzzCheck(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "the file is written");
    file.write(bytes);
  }

  const settings::Loaded loaded = settings::load(dataFolder);
  fuzzCheck(!loaded.problem, "a small regular file is read");
  fuzzCheck(!settings::save(dataFolder, loaded.values), "the settings are saved");
  const QByteArray saved = fileBytes(path);
  fuzzCheck(foreignValues(saved) == foreignValues(bytes), "keys the table does not know are kept");

  const settings::Loaded reloaded = settings::load(dataFolder);
  fuzzCheck(!reloaded.problem, "a saved file is read");
  bool allStringsKept = false;
  fuzzCheck(sameSettings(loaded.values, reloaded.values, &allStringsKept),
            "what was saved is read back");
  if (allStringsKept) {
    fuzzCheck(!settings::save(dataFolder, reloaded.values), "the settings are saved again");
    fuzzCheck(fileBytes(path) == saved, "saving what was read changes nothing");
  }
  return 0;
}
