/*
 * Draws a histogram of durations on a logarithmic millisecond axis. binsOf folds the record's
 * duration bins into Bins, whose edges step evenly in log10. showBins skips a showing equal to the
 * last one, rescales the count axis and replaces the points of one area series made once. It
 * rebuilds the mark lines only when the marks or the position in force change, stretches every
 * mark to the tallest bar, and writes the same figures as an accessible description.
 */
#include "recordwindow/time_histogram.h"

#include <QAreaSeries>
#include <QChart>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QPen>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "recordwindow/figures_table.h"

using namespace Qt::Literals::StringLiterals;

namespace recordwindow {

// Edges grow tenfold every kPerDecade edges, so edge kPerDecade is ten times kFromMs.
double Bins::edgeMs(int edge) {
  return kFromMs * std::pow(10.0, static_cast<double>(edge) / kPerDecade);
}

Bins binsOf(const record::DurationBins& durations) {
  Bins bins;
  durations.forEachBin([&bins](record::Milliseconds mean, std::uint32_t count) {
    const double ms = mean.count();
    // Each source bin adds its count to the bin that holds its mean. A mean of zero or less, or
    // below kFromMs, lands in bin 0, and a mean past the top lands in the last bin.
    const double at = ms > 0 ? std::floor(std::log10(ms / Bins::kFromMs) * Bins::kPerDecade) : 0;
    bins.counts[static_cast<std::size_t>(std::clamp(at, 0.0, double(Bins::kCount - 1)))] +=
        static_cast<int>(count);
  });
  return bins;
}

TimeHistogram::TimeHistogram(const QString& title, const QString& markName, QWidget* parent)
    // Built on a chart of its own: a view built without one makes one and gives it up
    // undeleted to the next setChart().
    : QChartView(new QChart, parent),
      title_(title),
      markName_(markName),
      timeAxis_(new QLogValueAxis),
      countAxis_(new QValueAxis) {
  QChart* chart = this->chart();
  chart->setTitle(title);
  chart->legend()->setAlignment(Qt::AlignBottom);
  timeAxis_->setBase(10);
  timeAxis_->setRange(Bins::kFromMs, Bins::kToMs);
  timeAxis_->setLabelFormat(u"%g"_s);
  timeAxis_->setTitleText(u"ミリ秒"_s);
  timeAxis_->setMinorTickCount(8);
  countAxis_->setLabelFormat(u"%d"_s);
  countAxis_->setTitleText(u"回数"_s);
  chart->addAxis(timeAxis_, Qt::AlignBottom);
  chart->addAxis(countAxis_, Qt::AlignLeft);
  setAccessibleName(title);
  // The focus goes to the drawing inside, which a screen reader then names.
  viewport()->setAccessibleName(title);
  setMinimumHeight(220);
}

void TimeHistogram::showBins(const Bins& bins, const std::vector<Mark>& marks,
                             std::optional<int> positionInForce) {
  Shown now{bins, marks, positionInForce};
  // An unchanged showing leaves the chart alone.
  if (shown_ == now) return;
  // This is worked out before shown_ is replaced, since it compares against the previous showing.
  const bool marksChanged =
      !shown_ || shown_->marks != marks || shown_->positionInForce != positionInForce;
  shown_ = std::move(now);
  // The value is at least 1, so the axis keeps a range even when every bin is empty.
  const int highest = std::max(1, *std::max_element(bins.counts.begin(), bins.counts.end()));
  countAxis_->setRange(0, highest);
  // There are at most six ticks, and one per count when the tallest bar is five or less, so the %d
  // labels fall on whole numbers: a tallest bar of 3 gives ticks 0 to 3, and 40 gives 0, 8, and so
  // on up to 40.
  countAxis_->setTickCount(std::min(highest, 5) + 1);
  showBars(bins);
  if (marksChanged) showMarks(marks, positionInForce);
  // The marks reach the top of the highest bar.
  for (QLineSeries* line : markLines_) {
    // Marks are made one unit high, so each showing moves their tops to the current tallest bar,
    // even when showMarks did not run.
    const double ms = line->at(0).x();
    line->replace({QPointF(ms, 0), QPointF(ms, highest)});
  }
  describe(bins, marks, positionInForce);
}

// The outline of the bars, closed to the axis below: made once, its points replaced.
void TimeHistogram::showBars(const Bins& bins) {
  QChart* c = chart();
  if (!bars_) {
    auto* outline = new QLineSeries;
    auto* floor = new QLineSeries;
    // The floor keeps a zero at every edge, beneath the outline's points.
    for (int k = 0; k < Bins::kCount; ++k) {
      floor->append(Bins::edgeMs(k), 0);
      floor->append(Bins::edgeMs(k + 1), 0);
    }
    bars_ = new QAreaSeries(outline, floor);
    // An area series does not own the lines it spans; they go when the chart removes it.
    outline->setParent(bars_);
    floor->setParent(bars_);
    bars_->setName(u"押した回数"_s);
    bars_->setColor(QColor(0, 160, 200, 160));
    bars_->setBorderColor(QColor(0, 110, 140));
    c->addSeries(bars_);
    bars_->attachAxis(timeAxis_);
    bars_->attachAxis(countAxis_);
  }
  QList<QPointF> points;
  points.reserve(4 * Bins::kCount);
  for (int k = 0; k < Bins::kCount; ++k) {
    const double from = Bins::edgeMs(k), to = Bins::edgeMs(k + 1), n = bins.counts[k];
    // Each bin adds four points, going up its left edge, across at its count and down its right
    // edge, so the outline steps like bars.
    points << QPointF(from, 0) << QPointF(from, n) << QPointF(to, n) << QPointF(to, 0);
  }
  bars_->upperSeries()->replace(points);
}

void TimeHistogram::showMarks(const std::vector<Mark>& marks, std::optional<int> positionInForce) {
  QChart* c = chart();
  for (QLineSeries* line : markLines_) {
    // Removing a series from the chart does not delete it, so each old line is deleted here.
    c->removeSeries(line);
    delete line;
  }
  markLines_.clear();
  bool markNamed = false;
  for (const Mark& mark : marks) {
    const double ms = mark.time.count();
    // Marks outside the axis are left out, and describe uses the same bounds.
    if (ms < Bins::kFromMs || ms > Bins::kToMs) continue;
    auto* line = new QLineSeries;
    line->append(ms, 0);
    line->append(ms, 1);
    const bool inForce = positionInForce == mark.position;
    QPen pen(inForce ? QColor(220, 0, 0) : QColor(120, 120, 120));
    pen.setWidth(inForce ? 3 : 1);
    pen.setStyle(inForce ? Qt::SolidLine : Qt::DashLine);
    line->setPen(pen);
    c->addSeries(line);
    line->attachAxis(timeAxis_);
    line->attachAxis(countAxis_);
    markLines_.push_back(line);
    // The legend gets one entry for the mark in force and one for the first other mark, which is
    // named for all of them; the remaining marks hide their markers.
    const auto markers = c->legend()->markers(line);
    if (inForce) {
      line->setName(markName_ + u" 位置 "_s + QString::number(mark.position) + u"（いまの設定）"_s);
    } else if (!markNamed) {
      line->setName(markName_ + u"の各位置"_s);
      markNamed = true;
    } else {
      for (auto* marker : markers) marker->setVisible(false);
    }
  }
}

void TimeHistogram::describe(const Bins& bins, const std::vector<Mark>& marks,
                             std::optional<int> positionInForce) {
  QStringList described;
  // Only bins with a nonzero count are described, each as its edge range and count.
  for (int k = 0; k < Bins::kCount; ++k)
    if (const int n = bins.counts[k]; n > 0)
      described << durationText(record::Milliseconds(Bins::edgeMs(k))) + u"–"_s +
                       durationText(record::Milliseconds(Bins::edgeMs(k + 1))) + u": "_s +
                       QString::number(n) + u" 回"_s;
  for (const Mark& mark : marks)
    if (positionInForce == mark.position && mark.time.count() >= Bins::kFromMs &&
        mark.time.count() <= Bins::kToMs)
      described << markName_ + u" 位置 "_s + QString::number(mark.position) +
                       u"（いまの設定） = "_s + durationText(mark.time);
  setAccessibleDescription(described.isEmpty() ? u"まだありません"_s : described.join(u"、"_s));
  // The viewport is what takes focus, so it gets the same description.
  viewport()->setAccessibleDescription(accessibleDescription());
}

}  // namespace recordwindow
