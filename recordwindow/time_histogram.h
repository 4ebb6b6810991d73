#pragma once

#include <QChartView>
#include <QString>
#include <optional>
#include <vector>

#include "record/duration_bins.h"

class QAreaSeries;
class QLineSeries;
class QLogValueAxis;
class QValueAxis;

namespace recordwindow {

// How many durations fall in each of the bins of a logarithmic time axis from 10 ms to 10 s
// (ten bins a decade); shorter and longer ones count in the first and the last.
struct Bins {
  static constexpr double kFromMs = 10;
  static constexpr double kToMs = 10000;
  static constexpr int kPerDecade = 10;
  static constexpr int kCount = 3 * kPerDecade;
  static double edgeMs(int edge);
  std::vector<int> counts = std::vector<int>(kCount, 0);
  bool operator==(const Bins&) const = default;
};
// Each fine bin of the record counts where its durations' mean falls.
Bins binsOf(const record::DurationBins& durations);

// A mark on the time axis: a position of an option and the time it stands for.
struct Mark {
  int position;
  record::Milliseconds time;
  bool operator==(const Mark&) const = default;
};

// A histogram of durations on the logarithmic axis, with a mark at each position of an
// option and the one in force drawn out. Charts are not read by screen readers: the
// counts are in its accessible description as well.
class TimeHistogram final : public QChartView {
  Q_OBJECT

 public:
  TimeHistogram(const QString& title, const QString& markName, QWidget* parent);
  // Draws the chart again only when what it shows changed.
  void showBins(const Bins& bins, const std::vector<Mark>& marks,
                std::optional<int> positionInForce);

 private:
  void showBars(const Bins& bins);
  void showMarks(const std::vector<Mark>& marks, std::optional<int> positionInForce);
  void describe(const Bins& bins, const std::vector<Mark>& marks,
                std::optional<int> positionInForce);

  QString title_;
  QString markName_;
  QLogValueAxis* timeAxis_;
  QValueAxis* countAxis_;
  QAreaSeries* bars_ = nullptr;
  std::vector<QLineSeries*> markLines_;
  struct Shown {
    Bins bins;
    std::vector<Mark> marks;
    std::optional<int> positionInForce;
    bool operator==(const Shown&) const = default;
  };
  std::optional<Shown> shown_;
};

}  // namespace recordwindow
