#pragma once

#include <QTableWidget>
#include <vector>

#include "record/switch_figures.h"

namespace recordwindow {

// One row per switch used: 押した回数, 反応, 短すぎ, the hold time's median and middle
// half, the median interval, and the presses the tester missed with their median hold
// time. A table a screen reader reads cell by cell.
class FiguresTable final : public QTableWidget {
 public:
  explicit FiguresTable(QWidget* parent);
  void showFigures(const std::vector<record::SwitchFigures>& figures);
};

// "0.48 秒" or "120 ミリ秒": a duration as the window writes it.
QString durationText(record::Milliseconds duration);
// "スイッチ 3", or "同時押し" for switches pressed together.
QString switchName(int switchIndex);

}  // namespace recordwindow
