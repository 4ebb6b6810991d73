#pragma once

#include <QChartView>
#include <span>

#include "record/press.h"

class QCategoryAxis;
class QValueAxis;

namespace recordwindow {

// The last minute: one lane per switch (and one for switches pressed together), a bar for
// each press from down to up, coloured by what it caused.
class PressTimeline final : public QChartView {
  Q_OBJECT

 public:
  static constexpr int kSeconds = 60;
  explicit PressTimeline(QWidget* parent);
  void showPresses(std::span<const record::Press> presses, record::Timestamp now);

 private:
  QValueAxis* timeAxis_;
  QCategoryAxis* laneAxis_;
};

// The colour of a press by what it caused, as the timeline and its legend show it.
QColor outcomeColor(record::Outcome outcome);

}  // namespace recordwindow
