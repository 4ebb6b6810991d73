#pragma once

#include <QChartView>
#include <span>
#include <vector>

#include "record/press.h"

class QCategoryAxis;
class QLineSeries;
class QValueAxis;

namespace recordwindow {

// The last minute: one lane per switch (and one for switches pressed together), a bar for
// each press from down to up, coloured by what it caused. Each showing moves the time axis
// and draws only the presses that are new or may still change, so that it stays short
// however full the minute was.
class PressTimeline final : public QChartView {
  Q_OBJECT

 public:
  static constexpr int kSeconds = 60;
  explicit PressTimeline(QWidget* parent);
  void showPresses(std::span<const record::Press> presses, record::Timestamp recordStart,
                   record::Timestamp now);

 private:
  void drawBar(QLineSeries& bar, const record::Press& press, record::Timestamp recordStart,
               record::Timestamp now);

  QValueAxis* timeAxis_;
  QCategoryAxis* laneAxis_;
  // The bars of presses from `firstBar_` on, in the order of the record.
  std::vector<QLineSeries*> bars_;
  std::size_t firstBar_ = 0;
  record::Timestamp shownStart_{};
};

// The colour of a press by what it caused, as the timeline and its legend show it.
QColor outcomeColor(record::Outcome outcome);

}  // namespace recordwindow
