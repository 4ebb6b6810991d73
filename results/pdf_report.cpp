/*
 * Draws a PDF report in memory with QPdfWriter: one A4 page per session, at 72 dots per inch, so
 * one unit is one point. On each page, a running y lays things out from top to bottom: a heading,
 * the session's facts, its settings, the summary rows in two boxed columns, every trial in four
 * columns, then the trial chart. The chart fills the space left above a fixed note at the bottom.
 * It is drawn by putting a chart from trialChart into a short-lived scene and rendering that scene
 * into the page area.
 */
#include "results/pdf_report.h"

#include <QBuffer>
#include <QChart>
#include <QFont>
#include <QGraphicsScene>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <limits>

#include "platform/whole_file.h"
#include "results/charts.h"
#include "results/settings_text.h"
#include "results/summary.h"
#include "ui/designed_fonts.h"
#include "ui/program_title.h"

using namespace Qt::Literals::StringLiterals;

namespace results {

namespace {

// The page in points: A4 at 72 per inch.
constexpr int kResolution = 72;
// kMargin is kept clear on each side of the page, and kLine is the height of one row of 10-point
// text.
constexpr int kMargin = 40;
constexpr int kLine = 16;

// Every text uses the same designed proportional font, at the given size and weight.
QFont font(int points, bool bold = false) {
  QFont f(ui::kDesignedProportionalFont.toString());
  f.setPointSize(points);
  f.setBold(bold);
  return f;
}

// Draws one session's page; y runs down from the top margin.
void drawPage(QPainter& p, const QRect& page, const Session& s) {
  int y = page.top();
  p.setFont(font(16, true));
  p.drawText(QRect(page.left(), y, page.width(), 24), Qt::AlignLeft,
             u"スイッチの性能テスト：%1"_s.arg(testName(s.test)));
  y += 32;
  p.setFont(font(10));
  const QString picture = s.pictureFile.isEmpty() ? u"なし"_s : s.pictureFile;
  const QStringList about{
      u"利用者：%1"_s.arg(s.user),
      u"日時：%1"_s.arg(s.started.toLocalTime().toString(u"yyyy年M月d日 H:mm"_s)),
      u"スイッチ：%1（画像 %2）"_s.arg(s.switchNumber).arg(picture),
      u"合図：%1"_s.arg(promptsText(s.prompts)),
      s.test == Test::Repetition
          ? u"連打の時間：%1 秒"_s.arg(s.limitMs / 1000.0)
          : u"試行：%1 回、制限時間 %2 秒"_s.arg(s.trialsAsked).arg(s.limitMs / 1000.0),
  };
  for (const QString& line : about) {
    p.drawText(page.left(), y + 12, line);
    y += kLine;
  }
  p.drawText(page.left(), y + 12, u"設定："_s);
  // The settings lines are indented 40 points, beside the label drawn on the first of them, and
  // spaced 14 points apart.
  for (const QString& line : settingsText(s.settings).split(u'\n', Qt::SkipEmptyParts)) {
    p.drawText(page.left() + 40, y + 12, line);
    y += kLine - 2;
  }
  y += 10;

  // The figures, two columns of name and value.
  p.setFont(font(11, true));
  p.drawText(page.left(), y + 12, u"結果"_s);
  y += kLine + 2;
  p.setFont(font(10));
  const auto rows = summaryRows(s);
  // half rounds up, so the left column takes the extra row. For example, 7 rows give 4 on the left
  // and 3 on the right, and n % half puts row 4 at the top of the right column.
  const int half = int(rows.size() + 1) / 2;
  for (int n = 0; n < int(rows.size()); ++n) {
    const int x = page.left() + (n < half ? 0 : page.width() / 2);
    const int rowY = y + (n % half) * kLine;
    p.drawRect(x, rowY, page.width() / 2 - 10, kLine);
    p.drawText(x + 6, rowY + 12, rows[n].first);
    p.drawText(QRect(x, rowY, page.width() / 2 - 16, kLine), Qt::AlignRight | Qt::AlignVCenter,
               rows[n].second);
  }
  // y moves past the left column, which is the taller one.
  y += half * kLine + 14;

  // Every trial, in columns of number, outcome and time.
  p.setFont(font(11, true));
  p.drawText(page.left(), y + 12, u"試行ごと"_s);
  y += kLine + 2;
  p.setFont(font(8));
  constexpr int kColumns = 4;
  constexpr int kTrialLine = 11;
  // This is the number of trials per column, rounded up and at least 1. For example, 50 trials
  // give 13 per column, and the fourth column holds 11.
  const int perColumn = std::max<int>(1, (int(s.trials.size()) + kColumns - 1) / kColumns);
  const int columnWidth = page.width() / kColumns;
  for (int n = 0; n < int(s.trials.size()); ++n) {
    const int x = page.left() + (n / perColumn) * columnWidth;
    const int rowY = y + (n % perColumn) * kTrialLine;
    p.drawText(
        x, rowY + 9,
        u"%1．%2 %3 ms"_s.arg(n + 1).arg(outcomeName(s.trials[n].outcome)).arg(s.trials[n].ms));
  }
  // The space kept for the trial list is at most 30 rows of 11 points.
  y += std::min<int>(perColumn, 30) * kTrialLine + 12;

  // The chart fills what is left above the note.
  const int noteHeight = 30;
  // The chart is at least 120 points tall, even when less space is left above the note.
  const QRect chartArea(page.left(), y, page.width(),
                        std::max(120, page.bottom() - noteHeight - y));
  // The scene takes ownership of the chart when it is added, and the chart is deleted with the
  // scene when drawPage returns.
  QGraphicsScene scene;
  QChart* chart = trialChart(s);
  chart->setFont(font(8));
  chart->setTitleFont(font(10, true));
  scene.addItem(chart);
  // The chart is laid out at the page area's size in scene units, so rendering the scene into
  // chartArea draws it at one to one.
  chart->setGeometry(QRectF(QPointF(0, 0), chartArea.size()));
  scene.setSceneRect(chart->geometry());
  scene.render(&p, chartArea);

  p.setFont(font(8));
  p.drawText(QRect(page.left(), page.bottom() - noteHeight, page.width(), noteHeight),
             Qt::AlignLeft | Qt::AlignBottom | Qt::TextWordWrap,
             u"時間は合図の画面が表示装置へ渡された時からスイッチの読み取りまでで、"
             "表示装置そのものの遅れ（1フレーム以上）は含まれていません。"_s);
}

}  // namespace

// The writer and the painter live in the inner block. The painter is destroyed first, which
// finishes the document, so the buffer is read only after the PDF is complete.
QByteArray pdfReportOf(const std::vector<Session>& sessions) {
  QBuffer bytes;
  bytes.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&bytes);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(kResolution);
    writer.setTitle(u"スイッチの性能テスト"_s);
    writer.setCreator(ui::kProgramTitle.toString());
    QPainter painter(&writer);
    // The paint rectangle at 72 dpi gives the page size in points, and the margins are then taken
    // off every side.
    const QRect page = QRect(QPoint(0, 0), writer.pageLayout().paintRectPixels(kResolution).size())
                           .adjusted(kMargin, kMargin, -kMargin, -kMargin);
    for (std::size_t n = 0; n < sessions.size(); ++n) {
      // Each session after the first starts a new page, so there is one page per session.
      if (n > 0) writer.newPage();
      drawPage(painter, page, sessions[n]);
    }
  }
  return bytes.data();
}

bool savePdfReport(const QString& path, const std::vector<Session>& sessions) {
  return platform::saveWholeFile(path, pdfReportOf(sessions), std::numeric_limits<qint64>::max());
}

}  // namespace results
