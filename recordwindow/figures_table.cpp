/*
 * Fills the per-switch figures table. Each showing sizes the rows to the figures given, writes
 * eight cells of counts and duration texts in each row, and names each row by its switch.
 */
#include "recordwindow/figures_table.h"

#include <QHeaderView>

#include "record/switch_figures.h"

using namespace Qt::Literals::StringLiterals;

namespace recordwindow {

// At or over a second it shows seconds to two places, otherwise whole milliseconds: 1234 ms gives
// 1.23 秒 and 120.4 ms gives 120 ミリ秒.
QString durationText(record::Milliseconds duration) {
  const double ms = duration.count();
  if (ms >= 1000) return QString::number(ms / 1000, 'f', 2) + u" 秒"_s;
  return QString::number(ms, 'f', 0) + u" ミリ秒"_s;
}

// A negative index stands for switches pressed together; other switches are counted from 1, so
// index 2 gives スイッチ 3.
QString switchName(int switchIndex) {
  return switchIndex < 0 ? u"同時押し"_s : u"スイッチ "_s + QString::number(switchIndex + 1);
}

FiguresTable::FiguresTable(QWidget* parent) : QTableWidget(0, 8, parent) {
  setHorizontalHeaderLabels({u"押した回数"_s, u"反応"_s, u"短すぎ"_s, u"押していた時間（中央値）"_s,
                             u"押していた時間（中央の半分）"_s, u"間隔（中央値）"_s, u"見逃し"_s,
                             u"見逃しの押していた時間（中央値）"_s});
  setAccessibleName(u"スイッチごとの記録"_s);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  // Tab moves focus out of the table instead of stepping through its cells.
  setTabKeyNavigation(false);
  horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
}

void FiguresTable::showFigures(const std::vector<record::SwitchFigures>& figures) {
  // Rows are set first, because the loop runs to rowCount and reads the figures by the same index.
  setRowCount(static_cast<int>(figures.size()));
  QStringList rows;
  for (int row = 0; row < rowCount(); ++row) {
    const record::SwitchFigures& f = figures[static_cast<std::size_t>(row)];
    rows << switchName(f.switchIndex);
    // A missing statistic shows as a dash.
    const QString held = f.held ? durationText(f.held->median) : u"—"_s;
    const QString middle = f.held ? durationText(f.held->lowerQuartile) + u" – "_s +
                                        durationText(f.held->upperQuartile)
                                  : u"—"_s;
    const QString interval = f.interval ? durationText(f.interval->median) : u"—"_s;
    const QString missedHeld = f.missedHeld ? durationText(f.missedHeld->median) : u"—"_s;
    const QStringList cells{QString::number(f.presses),
                            QString::number(f.reactions),
                            QString::number(f.rejectedTaps),
                            held,
                            middle,
                            interval,
                            QString::number(f.missed),
                            missedHeld};
    // A cell is made only the first time its row and column are filled; later showings reuse it
    // and change only its text.
    for (int column = 0; column < cells.size(); ++column) {
      auto* cell = item(row, column);
      if (!cell) setItem(row, column, cell = new QTableWidgetItem);
      cell->setText(cells[column]);
    }
  }
  setVerticalHeaderLabels(rows);
}

}  // namespace recordwindow
