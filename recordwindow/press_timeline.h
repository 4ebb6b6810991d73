#pragma once

#include <QColor>
#include <QWidget>
#include <vector>

#include "record/press_ring.h"

namespace recordwindow {

// The last minute: one lane per switch (and one for switches pressed together), a bar for
// each press from down to up, coloured by what it caused. Drawn by hand rather than as a
// chart: a showing gathers the minute's presses alone and a paint fills their bars, so its
// cost follows the minute, never the record.
class PressTimeline final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kSeconds = 60;
  explicit PressTimeline(QWidget* parent);
  void showPresses(const record::PressRing& presses, record::Timestamp recordStart,
                   record::Timestamp now);

  QSize sizeHint() const override { return {600, 260}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  struct Bar {
    int lane;  // 1 to 8, then the lane of switches together
    double fromSeconds;
    double toSeconds;
    record::Outcome outcome;
  };
  QRect plotArea() const;

  std::vector<Bar> bars_;
  // The end of the minute shown, in seconds since the record's start.
  double endSeconds_ = 0;
};

// The colour of a press by what it caused, as the timeline and its legend show it.
QColor outcomeColor(record::Outcome outcome);

}  // namespace recordwindow
