/*
 * Draws the last minute of presses as bars in lanes, one lane per switch and one for switches
 * pressed together. showPresses walks the ring from the newest press back to the first one that
 * ended before the minute. It turns each press into a lane and a span of seconds since the
 * record's start, counts the presses by outcome for the accessible description, and asks for a
 * repaint. paintEvent then draws only those bars, mapping the minute that ends at endSeconds_ onto
 * the area plotArea leaves inside the title, labels and legend.
 */
#include "recordwindow/press_timeline.h"

#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>

#include "platform/switch_count.h"
#include "record/press_csv.h"

using namespace Qt::Literals::StringLiterals;

namespace recordwindow {

namespace {
// This is the lane after the switches' lanes; lanes count from 1, so it is also the number of
// lanes.
constexpr int kTogetherLane = platform::kSwitchCount + 1;
// A press of one poll still shows as a bar.
constexpr double kShortestBarSeconds = 0.15;
constexpr int kLabelWidth = 44;
constexpr int kMargin = 8;

// The result is negative when t is before start.
double secondsSince(record::Timestamp start, record::Timestamp t) {
  return std::chrono::duration<double>(t - start).count();
}

// This order sets both the legend and the counts in the accessible description.
constexpr std::array kOutcomes{record::Outcome::Lit,         record::Outcome::EventSent,
                               record::Outcome::TapRejected, record::Outcome::HardToReleaseHeld,
                               record::Outcome::NotLit,      record::Outcome::Missed};

QString outcomeName(record::Outcome outcome) {
  return QString::fromStdString(record::outcomeText(outcome));
}
}  // namespace

// NotLit, and any value not listed, falls to grey.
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
    case record::Outcome::Missed:
      return QColor(220, 30, 30);
    case record::Outcome::NotLit:
      break;
  }
  return QColor(150, 150, 150);
}

PressTimeline::PressTimeline(QWidget* parent) : QWidget(parent) {
  setAccessibleName(u"この 1 分間の押した記録"_s);
  setFocusPolicy(Qt::TabFocus);
  setMinimumHeight(240);
  // This is allowed because paintEvent fills the whole widget with the base colour before drawing
  // anything.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void PressTimeline::showPresses(const record::PressRing& presses, record::Timestamp recordStart,
                                record::Timestamp now) {
  const record::Timestamp from = now - std::chrono::seconds(kSeconds);
  bars_.clear();
  std::array<int, kOutcomes.size()> counts{};
  // Presses follow one another, so the minute's are the newest, back to the first that
  // ended before it.
  for (std::uint64_t n = presses.nextNumber(); n-- > presses.firstNumber();) {
    const record::Press& press = *presses.find(n);
    // A press that is still held has no up time, so it is kept and drawn up to now.
    if (press.up && *press.up < from) break;
    const int index = press.switchIndex();
    const double down = secondsSince(recordStart, press.down);
    const record::Outcome outcome = press.outcome();
    bars_.push_back(
        {index < 0 ? kTogetherLane : index + 1, down,
         std::max(secondsSince(recordStart, press.up.value_or(now)), down + kShortestBarSeconds),
         outcome});
    ++counts[static_cast<std::size_t>(std::find(kOutcomes.begin(), kOutcomes.end(), outcome) -
                                      kOutcomes.begin())];
  }
  // The bars were gathered newest first, so they are reversed to oldest first; where bars overlap
  // in a lane, later presses paint over earlier ones.
  std::reverse(bars_.begin(), bars_.end());
  endSeconds_ = secondsSince(recordStart, now);

  QStringList byOutcome;
  for (std::size_t i = 0; i < kOutcomes.size(); ++i)
    if (counts[i] > 0) byOutcome << outcomeName(kOutcomes[i]) + u" "_s + QString::number(counts[i]);
  // The count covers every bar gathered, including presses that began before the minute but ended
  // inside it.
  QString description = u"この 1 分間に押した回数: "_s + QString::number(bars_.size());
  if (!byOutcome.isEmpty()) description += u"（"_s + byOutcome.join(u"、"_s) + u"）"_s;
  setAccessibleDescription(description);
  update();
}

QRect PressTimeline::plotArea() const {
  // With a 16-pixel line, the plot starts 52 px from the left and 28 px from the top, and stops 64
  // px above the bottom.
  const int line = fontMetrics().height();
  // Title above; time labels, the axis title and the legend below.
  return rect().adjusted(kMargin + kLabelWidth, kMargin + line + 4, -kMargin,
                         -(kMargin + 3 * line + 8));
}

void PressTimeline::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Base));
  const QRect plot = plotArea();
  // When there is no room for a plot, only the background is filled.
  if (plot.width() <= 0 || plot.height() <= 0) return;
  const int line = fontMetrics().height();
  const QColor ink = palette().color(QPalette::Text);
  painter.setPen(ink);
  painter.drawText(QRect(0, kMargin, width(), line), Qt::AlignHCenter, u"この 1 分間"_s);

  const double laneHeight = double(plot.height()) / kTogetherLane;
  const auto laneTop = [&](int lane) { return plot.top() + (lane - 1) * laneHeight; };
  // The minute shown runs from start to endSeconds_, and x maps it linearly across the plot's
  // width: with endSeconds_ at 125, a time of 90 s lands 25/60 of the way across.
  const double start = endSeconds_ - kSeconds;
  const auto x = [&](double seconds) {
    return plot.left() + (seconds - start) / kSeconds * plot.width();
  };

  // Lanes and their names.
  painter.setPen(QColor(220, 220, 220));
  for (int lane = 1; lane <= kTogetherLane; ++lane) {
    const int middle = int(laneTop(lane) + laneHeight / 2);
    painter.drawLine(plot.left(), middle, plot.right(), middle);
  }
  painter.setPen(ink);
  for (int lane = 1; lane <= kTogetherLane; ++lane)
    painter.drawText(QRectF(kMargin, laneTop(lane), kLabelWidth - 6, laneHeight),
                     Qt::AlignRight | Qt::AlignVCenter,
                     lane == kTogetherLane ? u"同時"_s : QString::number(lane));

  // Seconds since the record's start, every ten.
  for (double t = std::ceil(start / 10) * 10; t <= endSeconds_; t += 10) {
    // Ticks start at the first multiple of ten inside the minute: with start at 65 they fall at
    // 70, 80, and so on up to endSeconds_.
    const int at = int(x(t));
    painter.setPen(QColor(220, 220, 220));
    painter.drawLine(at, plot.top(), at, plot.bottom());
    painter.setPen(ink);
    painter.drawText(QRect(at - 40, plot.bottom() + 2, 80, line), Qt::AlignHCenter,
                     QString::number(t, 'f', 0));
  }
  painter.drawText(QRect(plot.left(), plot.bottom() + 2 + line, plot.width(), line),
                   Qt::AlignHCenter, u"秒（記録の始めから）"_s);

  // The bars, clipped to the minute; at least a pixel wide.
  painter.setClipRect(plot);
  // Each bar fills 60% of its lane's height but is never less than 2 px high.
  const double barHeight = std::max(2.0, laneHeight * 0.6);
  for (const Bar& bar : bars_) {
    const double left = x(bar.fromSeconds);
    const double right = std::max(x(bar.toSeconds), left + 1);
    painter.fillRect(
        QRectF(left, laneTop(bar.lane) + (laneHeight - barHeight) / 2, right - left, barHeight),
        outcomeColor(bar.outcome));
  }
  painter.setClipping(false);

  // The legend: a swatch and the name of each outcome.
  int at = plot.left();
  const int legendTop = plot.bottom() + 6 + 2 * line;
  // Swatches and names are laid out left to right, and each name's width is measured so the next
  // swatch follows it.
  for (const record::Outcome outcome : kOutcomes) {
    painter.fillRect(QRect(at, legendTop + line / 4, line, line / 2), outcomeColor(outcome));
    at += line + 4;
    const QString name = outcomeName(outcome);
    painter.setPen(ink);
    painter.drawText(QRect(at, legendTop, fontMetrics().horizontalAdvance(name) + 2, line),
                     Qt::AlignLeft | Qt::AlignVCenter, name);
    at += fontMetrics().horizontalAdvance(name) + 16;
  }
}

}  // namespace recordwindow
