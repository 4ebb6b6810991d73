/*
 * Builds, once, the ordered table of every settings-file row: its section, its key, and the
 * Settings field or array slot it fills, with that slot's fallback. Fixed rows come first, then
 * one event-choice row per event key, then sound and the switch count, then one picture row per
 * switch. Readers and writers walk the table in this order.
 */
#include "settings/settings_table.h"

#include "ui/program_title.h"

using namespace Qt::Literals::StringLiterals;

namespace settings {

namespace {

const QString kUse = u"使用する"_s;
const QString kEvent = u"イベント"_s;

// "スイッチ１" to "スイッチ８", with full-width digits.
QString pictureKeyName(int n) { return u"スイッチ"_s + QChar(char16_t(u'０' + n)); }

std::vector<Row> makeTable() {
  std::vector<Row> rows{
      {u"バージョン"_s, ui::kProgramTitle.toString(), StringKey{&Settings::version, std::nullopt}},
      {u"反応"_s, u"押して"_s, BoolKey{&Settings::pressReaction, true}},
      {u"反応"_s, u"放して"_s, BoolKey{&Settings::releaseReaction, false}},
      {u"手ぶれ"_s, kUse, BoolKey{&Settings::tremorFilter, true}},
      {u"手ぶれ"_s, u"無視する時間"_s, IntegerKey{&Settings::tremorTime, 1}},
      {u"放す"_s, kUse, BoolKey{&Settings::hardToRelease, false}},
      {u"放す"_s, u"放すまでの時間"_s, IntegerKey{&Settings::hardToReleaseTime, 1}},
      {kEvent, kUse, BoolKey{&Settings::eventOption, false}},
  };
  // Event rows take their INI key names from the platform's event-key list, and index i ties each
  // row to eventKeys[i].
  for (std::size_t i = 0; i < platform::kEventKeyCount; ++i)
    rows.push_back(
        {kEvent, QStringView(platform::kEventKeys[i].iniKey).toString(), EventChoiceKey{i}});
  rows.push_back({u"サウンド"_s, kUse, BoolKey{&Settings::sound, false}});
  rows.push_back({u"スイッチ"_s, u"数"_s, StringKey{&Settings::switchCount, u"8"_s}});
  // n runs from 1 to kSwitchCount for the key names, while PictureKey holds n - 1, so switch 1
  // fills picturePaths[0].
  for (int n = 1; n <= platform::kSwitchCount; ++n)
    rows.push_back({u"挿入絵"_s, pictureKeyName(n), PictureKey{n - 1}});
  return rows;
}

}  // namespace

const std::vector<Row>& settingsTable() {
  // The function-local static builds the table on the first call, and later calls share it.
  static const std::vector<Row> table = makeTable();
  return table;
}

}  // namespace settings
