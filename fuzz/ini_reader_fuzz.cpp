// Reads an INI file's bytes, then writes a value into them.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_check.h"
#include "ini/ini_document.h"
#include "ini/profile_integer.h"

using namespace Qt::Literals::StringLiterals;

namespace {

struct Name {
  QString section;
  QString key;
};

const Name kNames[] = {{"a", "k"},
                       {"A", "K"},
                       {u"反応"_s, u"押して"_s},
                       {u"手ぶれ"_s, u"使用する"_s},
                       {u"挿入絵"_s, u"スイッチ１"_s},
                       {u"ゾ"_s, u"表"_s},
                       {"", ""}};

// Reads every name; returns the values seen.
std::vector<std::optional<QString>> readAll(const ini::IniDocument& document) {
  std::vector<std::optional<QString>> values;
  for (const Name& name : kNames) {
    values.push_back(document.value(name.section, name.key));
    if (const std::optional<QString>& value = values.back()) {
      // Blanks around a value go, but not those inside its quotes; no value spans lines.
      fuzzCheck(!value->contains(u'\n') && !value->contains(u'\r'), "a value is on one line");
      if (const std::optional<int> number = ini::parseProfileInteger(*value))
        fuzzCheck(ini::parseProfileInteger(QString::number(*number)) == number,
                  "integer reads back");
    }
  }
  return values;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  ini::IniDocument document(bytes);
  fuzzCheck(document.bytes() == bytes, "an unchanged file is written back byte for byte");
  const std::vector<std::optional<QString>> before = readAll(document);

  // The first byte picks the name to write; all others must read as before.
  const size_t written = size == 0 ? 0 : data[0] % std::size(kNames);
  const QString value = u"新しい 値 12"_s;
  document.setValue(kNames[written].section, kNames[written].key, value);
  const ini::IniDocument reread(document.bytes());
  const std::vector<std::optional<QString>> after = readAll(reread);
  for (size_t i = 0; i < std::size(kNames); ++i) {
    const bool sameName =
        kNames[i].section.compare(kNames[written].section, Qt::CaseInsensitive) == 0 &&
        kNames[i].key.compare(kNames[written].key, Qt::CaseInsensitive) == 0;
    if (sameName)
      fuzzCheck(after[i] == value, "a written value reads back");
    else
      fuzzCheck(after[i] == before[i], "other values are kept");
  }
  return 0;
}
