#include "recordwindow/press_timeline.h"

#include <QCategoryAxis>
#include <QChart>
#include <QLegendMarker>
#include <QLineSeries>
#include <QValueAxis>

#include "platform/switch_count.h"
#include "record/press_csv.h"

using namespace Qt::Literals::StringLiterals;

namespace recordwindow {

namespace {
constexpr int kTogetherLane = platform::kSwitchCount + 1;
constexpr int kBarWidth = 9;
// A press may still change what it caused shortly after its let-go (a release reaction
// lights then, a rejected tap is told then): the last few bars are drawn again each time.
constexpr std::size_t kBarsStillChanging = 3;
// A press of one poll still shows as a bar.
constexpr double kShortestBarSeconds = 0.15;

double secondsSince(record::Timestamp start, record::Timestamp t) {
  return std::chrono::duration<double>(t - start).count();
}

constexpr record::Outcome kOutcomes[] = {
    record::Outcome::Lit, record::Outcome::EventSent, record::Outcome::TapRejected,
    record::Outcome::HardToReleaseHeld, record::Outcome::NotLit};
}  // namespace

QColor outcomeColor(record::Outcome outcome) {
  switch (outcome) {
    case record::Outcome::EventSent:
      return QColor(40, 90, 220);
    case record::Outcome::Lit:
      return QColor(0, 190, 190);
    case record::Outcome::TapRejected:
      return QColor(230, 140, 0);
    case record::Outcome::HardToReleaseHeld:
      return QColor(170, 60, 170);
    case record::Outcome::NotLit:
      break;
  }
  return QColor(150, 150, 150);
}

PressTimeline::PressTimeline(QWidget* parent)
    // Built on a chart of its own: a view built without one makes one and gives it up
    // undeleted to the next setChart().
    : QChartView(new QChart, parent), timeAxis_(new QValueAxis), laneAxis_(new QCategoryAxis) {
  QChart* chart = this->chart();
  chart->setTitle(u"この 1 分間"_s);
  chart->legend()->setAlignment(Qt::AlignBottom);
  timeAxis_->setRange(-kSeconds, 0);
  timeAxis_->setTickCount(7);
  timeAxis_->setLabelFormat(u"%d"_s);
  timeAxis_->setTitleText(u"秒（記録の始めから）"_s);
  laneAxis_->setRange(0.5, kTogetherLane + 0.5);
  laneAxis_->setReverse(true);
  laneAxis_->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
  for (int lane = 1; lane <= platform::kSwitchCount; ++lane)
    laneAxis_->append(QString::number(lane), lane);
  laneAxis_->append(u"同時"_s, kTogetherLane);
  chart->addAxis(timeAxis_, Qt::AlignBottom);
  chart->addAxis(laneAxis_, Qt::AlignLeft);
  // The legend: one entry per outcome, from series of no points that stay.
  for (const record::Outcome outcome : kOutcomes) {
    auto* key = new QLineSeries;
    key->setName(QString::fromStdString(record::outcomeText(outcome)));
    QPen pen(outcomeColor(outcome));
    pen.setWidth(kBarWidth);
    key->setPen(pen);
    chart->addSeries(key);
    key->attachAxis(timeAxis_);
    key->attachAxis(laneAxis_);
  }
  setAccessibleName(u"この 1 分間の押した記録"_s);
  // The focus goes to the drawing inside, which a screen reader then names.
  viewport()->setAccessibleName(accessibleName());
  setMinimumHeight(240);
}

void PressTimeline::drawBar(QLineSeries& bar, const record::Press& press,
                            record::Timestamp recordStart, record::Timestamp now) {
  const int index = press.switchIndex();
  const int lane = index < 0 ? kTogetherLane : index + 1;
  const double down = secondsSince(recordStart, press.down);
  const double up =
      std::max(secondsSince(recordStart, press.up.value_or(now)), down + kShortestBarSeconds);
  bar.replace({QPointF(down, lane), QPointF(up, lane)});
  QPen pen(outcomeColor(press.outcome()));
  pen.setWidth(kBarWidth);
  pen.setCapStyle(Qt::FlatCap);
  bar.setPen(pen);
}

void PressTimeline::showPresses(std::span<const record::Press> presses,
                                record::Timestamp recordStart, record::Timestamp now) {
  QChart* c = chart();
  // A cleared record starts the bars anew.
  if (recordStart != shownStart_ || presses.size() < firstBar_ + bars_.size()) {
    for (QLineSeries* bar : bars_) {
      c->removeSeries(bar);
      delete bar;
    }
    bars_.clear();
    firstBar_ = 0;
    shownStart_ = recordStart;
  }
  const record::Timestamp from = now - std::chrono::seconds(kSeconds);
  // Bars that left the minute go.
  while (!bars_.empty() && presses[firstBar_].up && *presses[firstBar_].up < from) {
    c->removeSeries(bars_.front());
    delete bars_.front();
    bars_.erase(bars_.begin());
    ++firstBar_;
  }
  if (bars_.empty())
    while (firstBar_ < presses.size() && presses[firstBar_].up && *presses[firstBar_].up < from)
      ++firstBar_;
  const std::size_t redrawFrom =
      firstBar_ + (bars_.size() > kBarsStillChanging ? bars_.size() - kBarsStillChanging : 0);
  for (std::size_t i = redrawFrom; i < presses.size(); ++i) {
    const std::size_t at = i - firstBar_;
    if (at == bars_.size()) {
      auto* bar = new QLineSeries;
      c->addSeries(bar);
      bar->attachAxis(timeAxis_);
      bar->attachAxis(laneAxis_);
      for (QLegendMarker* marker : c->legend()->markers(bar)) marker->setVisible(false);
      bars_.push_back(bar);
    }
    drawBar(*bars_[at], presses[i], recordStart, now);
  }
  const double end = secondsSince(recordStart, now);
  timeAxis_->setRange(end - kSeconds, end);
  setAccessibleDescription(u"この 1 分間に押した回数: "_s + QString::number(bars_.size()));
  viewport()->setAccessibleDescription(accessibleDescription());
}

}  // namespace recordwindow
