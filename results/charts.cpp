/*
 * Builds the two Qt Charts charts of kept results. One is a bar chart of a session's timed trials;
 * the other shows sessions over time as a median line over a band between the quartiles, on a date
 * axis. Both charts use no animation and square corners. In both, the y axis runs from 0 to
 * whichever is larger of 100 and 10 % above the highest value. Each function returns a new QChart
 * with no parent, which the caller then holds.
 */
#include "results/charts.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QDateTimeAxis>
#include <QLineSeries>
#include <QValueAxis>
#include <algorithm>

#include "results/summary.h"

using namespace Qt::Literals::StringLiterals;

namespace results {

namespace {

// Base colour: the bars, band and median line each use a darker or translucent form of it.
constexpr QColor kAqua{0, 255, 255};

// For repetition the values are gaps between presses, so the axis is titled as an interval.
QString timeTitle(Test test) { return test == Test::Repetition ? u"間隔 (ms)"_s : u"時間 (ms)"_s; }

void plain(QChart* chart) {
  chart->setAnimationOptions(QChart::NoAnimation);
  chart->setBackgroundRoundness(0);
}

}  // namespace

QChart* trialChart(const Session& session) {
  auto* chart = new QChart;
  plain(chart);
  chart->setTitle(testName(session.test));
  auto* set = new QBarSet(timeTitle(session.test));
  set->setColor(kAqua.darker(140));
  QStringList labels;
  // previous starts at -1, so in a repetition the first timed trial gives no bar, and n timed
  // trials give n − 1 bars. For example, times 200, 450 and 900 give bars of 250 and 450.
  std::int64_t previous = -1;
  for (const Trial& t : session.trials) {
    // Trials that are not timed are skipped, so bar numbers count bars, not trial numbers.
    if (t.outcome != Outcome::Timed) continue;
    if (session.test == Test::Repetition) {
      if (previous >= 0) *set << double(t.ms - previous);
      previous = t.ms;
    } else {
      *set << double(t.ms);
    }
  }
  for (int n = 0; n < set->count(); ++n) labels << QString::number(n + 1);
  auto* series = new QBarSeries;
  series->append(set);
  chart->addSeries(series);
  auto* x = new QBarCategoryAxis;
  x->append(labels);
  x->setTitleText(session.test == Test::Repetition ? u"間隔"_s : u"試行"_s);
  auto* y = new QValueAxis;
  y->setTitleText(timeTitle(session.test));
  y->setLabelFormat(u"%d"_s);
  double highest = 0;
  for (int n = 0; n < set->count(); ++n) highest = std::max(highest, set->at(n));
  // For example, a highest bar of 300 gives an axis of 0–330. With no bars, or all bars below
  // about 91, the axis stays at 0–100.
  y->setRange(0, std::max(100.0, highest * 1.1));
  chart->addAxis(x, Qt::AlignBottom);
  chart->addAxis(y, Qt::AlignLeft);
  series->attachAxis(x);
  series->attachAxis(y);
  chart->legend()->hide();
  return chart;
}

QChart* historyChart(const std::vector<Session>& sessions) {
  auto* chart = new QChart;
  plain(chart);
  auto* median = new QLineSeries;
  median->setName(u"中央値"_s);
  // The band's edges belong to the chart: an area series does not own them.
  auto* lower = new QLineSeries(chart);
  auto* upper = new QLineSeries(chart);
  double highest = 0;
  QDateTime first, last;
  for (const Session& s : sessions) {
    const SessionSummary summary = summarize(s);
    // Sessions without times add no point, and they do not move the first or last date.
    if (!summary.times) continue;
    const double at = double(s.started.toMSecsSinceEpoch());
    median->append(at, summary.times->median.count());
    lower->append(at, summary.times->lowerQuartile.count());
    upper->append(at, summary.times->upperQuartile.count());
    highest = std::max(highest, summary.times->upperQuartile.count());
    if (!first.isValid()) first = s.started;
    last = s.started;
  }
  auto* band = new QAreaSeries(upper, lower);
  band->setName(u"中央の半分"_s);
  QColor bandColor = kAqua;
  bandColor.setAlpha(90);
  band->setColor(bandColor);
  band->setBorderColor(bandColor);
  median->setColor(kAqua.darker(200));
  median->setPointsVisible(true);
  chart->addSeries(band);
  chart->addSeries(median);

  auto* x = new QDateTimeAxis;
  x->setFormat(u"yyyy/MM/dd"_s);
  x->setTitleText(u"日付"_s);
  // A single session, or several on one day, still get a span to be drawn in.
  if (!first.isValid()) first = last = QDateTime::currentDateTime();
  // The axis runs half a day past each end, so the end points are not drawn on the axis edge.
  x->setRange(first.addSecs(-12 * 3600), last.addSecs(12 * 3600));
  auto* y = new QValueAxis;
  y->setTitleText(u"ミリ秒"_s);
  y->setLabelFormat(u"%d"_s);
  y->setRange(0, std::max(100.0, highest * 1.1));
  chart->addAxis(x, Qt::AlignBottom);
  chart->addAxis(y, Qt::AlignLeft);
  // Both the band and the median take the same two axes, so their points line up.
  for (QAbstractSeries* s : chart->series()) {
    s->attachAxis(x);
    s->attachAxis(y);
  }
  return chart;
}

}  // namespace results
