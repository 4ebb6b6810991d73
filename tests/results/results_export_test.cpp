// Handing results on: the CSV read back row by row, the PDF read by pdftotext with its
// Japanese text, and the charts drawn.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <QChart>
#include <QChartView>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include "results/charts.h"
#include "results/csv_export.h"
#include "results/pdf_report.h"
#include "results/summary.h"
#include "tests/results/results_fixture.h"
#include "ui/designed_fonts.h"

using namespace Qt::Literals::StringLiterals;
using namespace results;
using namespace results_testing;

namespace {

// A small reader of what csvOf writes: quoted fields, doubled quotes, CRLF rows.
std::vector<QStringList> parseCsv(const QString& text) {
  // Starts with one empty row. A comma ends a field; an unquoted CRLF ends both the field and the
  // row. Every row must end in CRLF, because a last field without one is never appended.
  std::vector<QStringList> rows(1);
  QString field;
  bool quoted = false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (quoted) {
      // Inside quotes, a doubled quote stands for one literal quote. A single quote closes the
      // quoted part.
      if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
        field += u'"';
        ++i;
      } else if (c == u'"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == u'"') {
      quoted = true;
    } else if (c == u',') {
      rows.back() << field;
      field.clear();
    } else if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
      rows.back() << field;
      field.clear();
      rows.emplace_back();
      ++i;
    } else {
      field += c;
    }
  }
  // Text that ends in CRLF leaves a trailing empty row, and that row is dropped here.
  if (rows.back().isEmpty() && field.isEmpty()) rows.pop_back();
  return rows;
}

TEST(ResultsExport, CsvHasOneRowPerTrialUnderAHeader) {
  Session a = sampleSession(0, 3), b = sampleSession(4, 2);
  // The comma and the quotes in this user's name must survive quoting and read back as the same
  // field.
  a.user = u"田中, \"たっくん\""_s;  // a comma and quotes of the user's own
  // A user name that begins with = is written with a leading apostrophe, as checked on row 4.
  b.user = u"=HYPERLINK(\"http://a\",\"押して\")"_s;
  QTemporaryDir dir;
  const QString path = dir.filePath(u"結果.csv"_s);
  ASSERT_TRUE(saveCsv(path, {a, b}));
  const QByteArray bytes = fileBytes(path);
  ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
  const auto rows = parseCsv(QString::fromUtf8(bytes.sliced(3)));
  // A header, then three trials of a and two of b, one row per trial.
  ASSERT_EQ(rows.size(), 1u + 3 + 2);
  EXPECT_EQ(rows[0],
            (QStringList{u"利用者"_s, u"日時"_s, u"スイッチ"_s, u"画像"_s, u"テスト"_s, u"試行"_s,
                         u"結果"_s, u"時間(ms)"_s, u"制限(ms)"_s, u"合図"_s, u"設定"_s}));
  for (int n = 0; n < 3; ++n) {
    SCOPED_TRACE(n);
    const QStringList& r = rows[1 + n];
    ASSERT_EQ(r.size(), 11);
    EXPECT_EQ(r[0], a.user);
    // The start time is written in local time to the second, so the milliseconds in
    // sampleSession's time are dropped.
    EXPECT_EQ(r[1], a.started.toLocalTime().toString(u"yyyy-MM-dd HH:mm:ss"_s));
    EXPECT_EQ(r[2], QString::number(a.switchNumber));
    EXPECT_EQ(r[3], a.pictureFile);
    EXPECT_EQ(r[4], testName(a.test));
    EXPECT_EQ(r[5], QString::number(n + 1));
    EXPECT_EQ(r[6], outcomeName(a.trials[n].outcome));
    EXPECT_EQ(r[7], QString::number(a.trials[n].ms));
    // Seed 0 turns on both prompts, and the cell joins them in one field.
    EXPECT_EQ(r[9], u"画面の水色、音"_s);
    // Seed 0 gives tremor filter on at position 1 + 0 % 11 = 1 and the other options off.
    EXPECT_EQ(
        r[10],
        u"反応: なし / 手ぶれ対策: あり（1 段） / スイッチが放しにくい: なし / 反応時のイベント: なし"_s);
  }
  // Rows 4 and 5 belong to b. Only the user field gets the apostrophe; the other fields are
  // written as they are.
  EXPECT_EQ(rows[4][0], u'\'' + b.user) << "a formula is kept as text";
  EXPECT_EQ(rows[5][7], QString::number(b.trials[1].ms));
}

TEST(ResultsExport, AFileThatCannotBeWrittenIsRefused) {
  // Neither writer creates the missing folder, and both report failure.
  EXPECT_FALSE(saveCsv(u"/nonexistent-folder/結果.csv"_s, {sampleSession()}));
  EXPECT_FALSE(savePdfReport(u"/nonexistent-folder/結果.pdf"_s, {sampleSession()}));
}

QString pdfText(const QString& path, int page) {
  QProcess pdftotext;
  // -f and -l limit the output to one page, and - sends it to standard output in UTF-8.
  pdftotext.start(u"pdftotext"_s, {u"-f"_s, QString::number(page), u"-l"_s, QString::number(page),
                                   u"-enc"_s, u"UTF-8"_s, path, u"-"_s});
  // If the tool does not finish, a marker string is returned, so the contains checks fail and
  // print it.
  if (!pdftotext.waitForFinished(60000)) return u"(pdftotext did not finish)"_s;
  return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

int pdfPages(const QString& path) {
  QProcess info;
  info.start(u"pdfinfo"_s, {path});
  info.waitForFinished(60000);
  for (const QString& line : QString::fromUtf8(info.readAllStandardOutput()).split(u'\n'))
    if (line.startsWith(u"Pages:"_s)) return line.mid(6).trimmed().toInt();
  // -1 when no Pages: line comes back, for example when pdfinfo cannot run, so the page-count
  // check fails.
  return -1;
}

TEST(ResultsExport, PdfHasOnePagePerSessionWithItsJapaneseText) {
  // The designed fonts must be substituted before the report is drawn, so that the PDF embeds the
  // font checked below.
  ui::substituteDesignedFonts();
  Session a = sampleSession(0, 10), b = sampleSession(2, 40);
  // b is a repetition of 40 presses, so the second page shows the other kind of test.
  b.test = results::Test::Repetition;
  QTemporaryDir dir;
  const QString path = dir.filePath(u"報告.pdf"_s);
  ASSERT_TRUE(savePdfReport(path, {a, b}));
  EXPECT_EQ(pdfPages(path), 2);
  // Page n of the report must hold session n, in the order the sessions were passed.
  for (const auto& [page, s] : {std::pair{1, a}, std::pair{2, b}}) {
    SCOPED_TRACE(page);
    const QString text = pdfText(path, page);
    // The tremor line is built from each session's own position, so both settings are checked.
    const QString tremor = u"手ぶれ対策: あり（%1 段）"_s.arg(s.settings->tremorPosition);
    for (const QString& expected : {testName(s.test), s.user, s.pictureFile, tremor, u"中央値"_s,
                                    u"フライング"_s, u"表示装置そのものの遅れ"_s})
      EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << " not in:\n"
                                           << text.toStdString();
    // The figures as the window shows them.
    for (const auto& [name, value] : summaryRows(s))
      EXPECT_TRUE(text.contains(value)) << name.toStdString() << " " << value.toStdString();
  }
  // The font is in the file, not left to the reader's computer.
  QProcess fonts;
  fonts.start(u"pdffonts"_s, {path});
  fonts.waitForFinished(60000);
  const QString list = QString::fromUtf8(fonts.readAllStandardOutput());
  // pdffonts prints two header lines before the fonts; mid(2) skips them.
  EXPECT_TRUE(list.contains(u"IPAPGothic"_s)) << list.toStdString();
  const QStringList lines = list.split(u'\n', Qt::SkipEmptyParts);
  ASSERT_GT(lines.size(), 2);
  for (const QString& line : lines.mid(2)) {
    // Columns from the end: object ID (two numbers), uni, sub, emb.
    const QStringList columns = line.split(u' ', Qt::SkipEmptyParts);
    ASSERT_GE(columns.size(), 6);
    EXPECT_EQ(columns[columns.size() - 5], u"yes"_s) << "not embedded: " << line.toStdString();
  }
}

// Pixels of the grab that are neither the background nor near it: drawn marks.
int inkedPixels(const QImage& image, QColor background) {
  int inked = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      // A pixel counts as drawn when its red, green and blue differ from the background by more
      // than 60 in total, so anti-aliasing close to the background is ignored.
      if (std::abs(c.red() - background.red()) + std::abs(c.green() - background.green()) +
              std::abs(c.blue() - background.blue()) >
          60)
        ++inked;
    }
  return inked;
}

// Pixels of the band's and the bars' colour family: cyan-ish, with little red.
int aquaPixels(const QImage& image) {
  int found = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      // Red below 150, with green and blue both more than 40 above it, accepts the blended shades
      // of the drawn band as well as its pure colour.
      if (c.red() < 150 && c.green() > c.red() + 40 && c.blue() > c.red() + 40) ++found;
    }
  return found;
}

TEST(ResultsCharts, HistoryAndTrialChartsAreDrawn) {
  std::vector<Session> sessions;
  for (int n = 0; n < 4; ++n) {
    Session s = sampleSession(0, 10);
    // Four sessions, a week apart, whose times grow by 40 ms each, so the history chart has a
    // slope to draw.
    s.started = s.started.addDays(7 * n);
    for (Trial& t : s.trials) t.ms += 40 * n;
    sessions.push_back(s);
  }
  for (QChart* chart : {historyChart(sessions), trialChart(sessions.front())}) {
    // The view takes ownership of the chart and deletes it when it goes out of scope at the end of
    // each pass.
    QChartView view(chart);
    view.resize(600, 400);
    const QImage grab = view.grab().toImage();
    EXPECT_GT(inkedPixels(grab, Qt::white), 2000);
    EXPECT_GT(aquaPixels(grab), 500);
  }
  // An empty history still draws its axes.
  QChartView empty(historyChart({}));
  empty.resize(600, 400);
  EXPECT_GT(inkedPixels(empty.grab().toImage(), Qt::white), 200);
}

}  // namespace
