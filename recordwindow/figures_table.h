#pragma once

#include <QTableWidget>
#include <span>

#include "record/press.h"

namespace recordwindow {

// One row per switch used: 押した回数, 反応, 短すぎ, the hold time's median and middle
// half, the median interval. A table a screen reader reads cell by cell.
class FiguresTable final : public QTableWidget {
 public:
  explicit FiguresTable(QWidget* parent);
  void showFigures(std::span<const record::Press> presses);
};

// "0.48 秒" or "120 ミリ秒": a duration as the window writes it.
QString durationText(record::Milliseconds duration);
// "スイッチ 3", or "同時押し" for switches pressed together.
QString switchName(int switchIndex);

}  // namespace recordwindow
