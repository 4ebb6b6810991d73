/*
 * Turns sessions into CSV bytes. The text is the platform's byte order mark, a header row, then
 * one row per trial that repeats its session's user, local time, switch, picture, test, limit,
 * prompts and settings. saveCsv writes those bytes through platform::saveWholeFile.
 */
#include "results/csv_export.h"

#include <QStringList>
#include <limits>

#include "platform/csv_row.h"
#include "platform/whole_file.h"
#include "results/settings_text.h"

using namespace Qt::Literals::StringLiterals;

namespace results {

namespace {

// Converts each cell to a UTF-8 std::string and has csvRow join the cells into one row.
std::string row(const QStringList& cells) {
  std::vector<std::string> utf8;
  for (const QString& cell : cells) utf8.push_back(cell.toStdString());
  return platform::csvRow(utf8);
}

}  // namespace

QByteArray csvOf(const std::vector<Session>& sessions) {
  std::string text(platform::kCsvByteOrderMark);
  text += row({u"利用者"_s, u"日時"_s, u"スイッチ"_s, u"画像"_s, u"テスト"_s, u"試行"_s, u"結果"_s,
               u"時間(ms)"_s, u"制限(ms)"_s, u"合図"_s, u"設定"_s});
  for (const Session& s : sessions) {
    const QString when = s.started.toLocalTime().toString(u"yyyy-MM-dd HH:mm:ss"_s);
    // The settings text has several lines; it is joined with " / " into one cell.
    const QString settings = settingsText(s.settings).replace(u'\n', u" / "_s);
    // The trial number is its 1-based position in the session.
    for (std::size_t n = 0; n < s.trials.size(); ++n) {
      const Trial& t = s.trials[n];
      text += row({s.user, when, QString::number(s.switchNumber), s.pictureFile, testName(s.test),
                   QString::number(n + 1), outcomeName(t.outcome), QString::number(t.ms),
                   QString::number(s.limitMs), promptsText(s.prompts), settings});
    }
  }
  return QByteArray::fromStdString(text);
}

bool saveCsv(const QString& path, const std::vector<Session>& sessions) {
  return platform::saveWholeFile(path, csvOf(sessions), std::numeric_limits<qint64>::max());
}

}  // namespace results
