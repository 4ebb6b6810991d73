#include "recordwindow/press_timeline.h"

#include <QCategoryAxis>
#include <QChart>
#include <QLegendMarker>
#include <QLineSeries>
#include <QValueAxis>
#include <array>

#include "platform/switch_count.h"
#include "record/press_csv.h"

using namespace Qt::Literals::StringLiterals;

namespace recordwindow {

namespace {
constexpr int kTogetherLane = platform::kSwitchCount + 1;
constexpr int kBarWidth = 9;
}  // namespace

QColor outcomeColor(record::Outcome outcome) {
  switch (outcome) {
    case record::Outcome::EventSent: return QColor(40, 90, 220);
    case record::Outcome::Lit: return QColor(0, 190, 190);
    case record::Outcome::TapRejected: return QColor(230, 140, 0);
    case record::Outcome::HardToReleaseHeld: return QColor(170, 60, 170);
    case record::Outcome::NotLit: break;
  }
  return QColor(150, 150, 150);
}

PressTimeline::PressTimeline(QWidget* parent)
    : QChartView(parent), timeAxis_(new QValueAxis), laneAxis_(new QCategoryAxis) {
  auto* chart = new QChart;
  chart->setTitle(u"この 1 分間"_s);
  chart->legend()->setAlignment(Qt::AlignBottom);
  timeAxis_->setRange(-kSeconds, 0);
  timeAxis_->setTickCount(7);
  timeAxis_->setLabelFormat(u"%d"_s);
  timeAxis_->setTitleText(u"秒（いま = 0）"_s);
  laneAxis_->setRange(0.5, kTogetherLane + 0.5);
  laneAxis_->setReverse(true);
  laneAxis_->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
  for (int lane = 1; lane <= platform::kSwitchCount; ++lane)
    laneAxis_->append(QString::number(lane), lane);
  laneAxis_->append(u"同時"_s, kTogetherLane);
  chart->addAxis(timeAxis_, Qt::AlignBottom);
  chart->addAxis(laneAxis_, Qt::AlignLeft);
  setChart(chart);
  setAccessibleName(u"この 1 分間の押した記録"_s);
  // The focus goes to the drawing inside, which a screen reader then names.
  viewport()->setAccessibleName(accessibleName());
  setMinimumHeight(240);
}

void PressTimeline::showPresses(std::span<const record::Press> presses, record::Timestamp now) {
  QChart* c = chart();
  c->removeAllSeries();
  const record::Timestamp from = now - std::chrono::seconds(kSeconds);
  std::array<bool, 5> named{};
  int shown = 0;
  for (auto p = presses.rbegin(); p != presses.rend(); ++p) {
    const record::Timestamp up = p->up.value_or(now);
    if (up < from) break;
    const int index = p->switchIndex();
    const int lane = index < 0 ? kTogetherLane : index + 1;
    const auto secondsAgo = [&](record::Timestamp t) {
      return -std::chrono::duration<double>(now - std::max(t, from)).count();
    };
    auto* bar = new QLineSeries;
    bar->append(secondsAgo(p->down), lane);
    // A press of one poll still shows as a bar.
    bar->append(std::max(secondsAgo(up), secondsAgo(p->down) + 0.15), lane);
    QPen pen(outcomeColor(p->outcome()));
    pen.setWidth(kBarWidth);
    pen.setCapStyle(Qt::FlatCap);
    bar->setPen(pen);
    const auto outcome = static_cast<std::size_t>(p->outcome());
    c->addSeries(bar);
    bar->attachAxis(timeAxis_);
    bar->attachAxis(laneAxis_);
    if (!named[outcome]) {
      bar->setName(QString::fromStdString(record::outcomeText(p->outcome())));
      named[outcome] = true;
    } else {
      for (QLegendMarker* marker : c->legend()->markers(bar)) marker->setVisible(false);
    }
    ++shown;
  }
  setAccessibleDescription(u"この 1 分間に押した回数: "_s + QString::number(shown));
  viewport()->setAccessibleDescription(accessibleDescription());
}

}  // namespace recordwindow
