/*
 * Reduces a finished test's trials to counts and time statistics, then renders them as name and
 * value rows for display. summarize walks the trials once, counting misses and anticipations and
 * collecting durations: the answered times for activation and release, and the intervals between
 * successive timed presses for repetition. record::summarize turns those durations into optional
 * statistics, and summaryRows formats them with a dash where there are none.
 */
#include "results/summary.h"

#include <algorithm>
#include <chrono>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace results {

namespace {

// Held within the longest limit, a time converts to nanoseconds and subtracts without
// overflow whatever it was.
std::int64_t boundedMs(std::int64_t ms) { return std::clamp<std::int64_t>(ms, 0, kLongestLimitMs); }

}  // namespace

SessionSummary summarize(const Session& session) {
  SessionSummary summary;
  std::vector<record::Duration> times;
  std::int64_t previousPress = -1;
  for (const Trial& trial : session.trials) {
    // Each time is clamped to 0 through kLongestLimitMs before use, so a recorded -30 counts as 0.
    const Trial t{trial.outcome, boundedMs(trial.ms)};
    switch (t.outcome) {
      case Outcome::Miss:
        ++summary.misses;
        break;
      case Outcome::Anticipation:
        ++summary.anticipations;
        break;
      case Outcome::Timed:
        if (session.test != Test::Repetition) {
          times.push_back(std::chrono::milliseconds(t.ms));
          break;
        }
        ++summary.presses;
        // The first press only sets previousPress: presses at 100, 350 and 700 ms give presses = 3
        // and two intervals, 250 and 350 ms.
        if (previousPress >= 0) times.push_back(std::chrono::milliseconds(t.ms - previousPress));
        previousPress = t.ms;
        break;
    }
  }
  // A zero limit would divide by zero, so pressesPerSecond then stays 0; 12 presses in a 5000 ms
  // run give 2.4.
  if (session.test == Test::Repetition && session.limitMs > 0)
    summary.pressesPerSecond = summary.presses * 1000.0 / double(session.limitMs);
  summary.times = record::summarize(times);
  return summary;
}

QString millisecondsText(record::Milliseconds ms) {
  const double value = ms.count();
  // Whole values print without decimals and others with one: 312.0 gives "312 ms" and 312.4 gives
  // "312.4 ms".
  const bool whole = value == double(qint64(value));
  return QString::number(value, 'f', whole ? 0 : 1) + u" ms"_s;
}

namespace {

QString orDash(const std::optional<record::DurationSummary>& s,
               record::Milliseconds record::DurationSummary::* figure) {
  // figure is a pointer to a DurationSummary member, so one helper serves every statistic row; a
  // test with no times gives an em dash.
  return s ? millisecondsText((*s).*figure) : u"—"_s;
}

}  // namespace

std::vector<std::pair<QString, QString>> summaryRows(const Session& session) {
  const SessionSummary sum = summarize(session);
  using S = record::DurationSummary;
  std::vector<std::pair<QString, QString>> rows;
  if (session.test == Test::Repetition) {
    rows.push_back({u"回数"_s, QString::number(sum.presses)});
    rows.push_back({u"1秒あたり"_s, QString::number(sum.pressesPerSecond, 'f', 2) + u" 回"_s});
  }
  rows.push_back({u"平均"_s, orDash(sum.times, &S::mean)});
  rows.push_back({u"中央値"_s, orDash(sum.times, &S::median)});
  rows.push_back({u"標準偏差"_s, orDash(sum.times, &S::standardDeviation)});
  rows.push_back({u"最速"_s, orDash(sum.times, &S::minimum)});
  rows.push_back({u"最遅"_s, orDash(sum.times, &S::maximum)});
  // Repetition gets no misses row, but every test gets the anticipations row.
  if (session.test != Test::Repetition) rows.push_back({u"ミス"_s, QString::number(sum.misses)});
  rows.push_back({u"フライング"_s, QString::number(sum.anticipations)});
  return rows;
}

}  // namespace results
