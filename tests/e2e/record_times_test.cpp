// The record of the built program against the fake switch box's own times: with the record
// window open and the machine loaded on purpose, every press the box made is in the saved
// CSV with the box's hold time and interval, and taps too short for the poll are listed as
// missed.

#include <gtest/gtest.h>
#include <QFile>

#include <cmath>
#include <map>
#include <optional>
#include <random>
#include <thread>
#include <vector>

#include "tests/e2e/tester_case.h"
#include "tests/support/busy_loops.h"

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

struct BoxPress {
  int button;
  std::int64_t downUs;
  std::int64_t upUs;
};

class RecordTimes : public TesterCase {
 protected:
  void SetUp() override {
    environment = {{u"QT_LOGGING_RULES"_s, u"buttons.debug=true"_s}};
    ASSERT_NO_FATAL_FAILURE(TesterCase::SetUp());
    // The hold test of a fresh install's tremor filter is far too slow under umockdev.
    ASSERT_TRUE(tester->clickAndSeeChange(places::tremorBox));
    ASSERT_TRUE(waitUntil(
        [&] { return tester->log().find("buttons: device times from") != std::string::npos; }, 20s))
        << tester->log();
  }

  std::optional<XWindow> waitForWindowTitled(const QString& title) {
    std::optional<XWindow> found;
    waitUntil(
        [&] {
          for (XWindow window : tester->dialogs())
            if (screen.title(window) == title) found = window;
          return found.has_value();
        },
        20s, 50ms);
    return found;
  }

  BoxPress pressFor(int button, std::chrono::microseconds hold) {
    BoxPress press{button, box.press({button}), 0};
    std::this_thread::sleep_for(hold);
    press.upUs = box.release({button});
    return press;
  }

  // The rows of the CSV the record window saves, header first.
  QList<QStringList> savedCsv(XWindow record) {
    xdotool::activate(record);
    EXPECT_TRUE(tester->waitForFocus(record, 10s));
    xdotool::key(u"ctrl+s"_s);
    const auto dialog = waitForWindowTitled(u"CSV の保存"_s);
    if (!dialog) return {};
    EXPECT_TRUE(tester->waitForFocus(*dialog, 10s));
    const QString path = folder.besidePath(u"times.csv"_s);
    xdotool::key(u"ctrl+a"_s);
    xdotool::type(path);
    xdotool::key(u"Return"_s);
    QFile file(path);
    if (!waitUntil([&] { return file.exists() && file.size() > 0; }, 20s, 50ms)) return {};
    if (!file.open(QIODevice::ReadOnly)) return {};
    QList<QStringList> rows;
    for (const QString& row :
         QString::fromUtf8(file.readAll()).split(u"\r\n"_s, Qt::SkipEmptyParts))
      rows << row.split(u',');
    return rows;
  }
};

TEST_F(RecordTimes, EveryPressHasTheBoxsTimesWithTheWindowOpenAndTheMachineLoaded) {
  ASSERT_TRUE(tester->waitForFocus(tester->window(), 10s));
  xdotool::key(u"F2"_s);
  const auto record = waitForWindowTitled(u"記録"_s);
  ASSERT_TRUE(record) << "no record window";

  // Holds from 20 ms to 3 s spread evenly on a log scale, kept short most of the time so the
  // case stays short; gaps of 150 ms to 400 ms. Then taps of 5 ms, between two polls or not.
  constexpr int kPresses = 300;
  constexpr int kTaps = 20;
  std::vector<BoxPress> made;
  {
    const test_support::BusyLoops load(8);
    std::mt19937 random(36);
    std::uniform_real_distribution<double> shortLog(std::log(20.0), std::log(300.0)),
        longLog(std::log(300.0), std::log(3000.0));
    std::uniform_int_distribution<int> gapMs(150, 400), which(0, 9);
    for (int i = 0; i < kPresses; ++i) {
      const double holdMs = std::exp(which(random) == 0 ? longLog(random) : shortLog(random));
      made.push_back(pressFor(std::vector{1, 2, 5}[i % 3],
                              std::chrono::microseconds(std::int64_t(holdMs * 1000))));
      std::this_thread::sleep_for(std::chrono::milliseconds(gapMs(random)));
    }
    for (int i = 0; i < kTaps; ++i) {
      made.push_back(pressFor(5, 5ms));
      std::this_thread::sleep_for(std::chrono::milliseconds(gapMs(random)));
    }
  }

  const QList<QStringList> rows = savedCsv(*record);
  ASSERT_EQ(rows.size(), 1 + qsizetype(made.size())) << "every press the box made, no other";
  const QStringList& header = rows[0];
  const auto column = [&](const QString& name) {
    const qsizetype at = header.indexOf(name);
    EXPECT_GE(at, 0) << name.toStdString();
    return at;
  };
  const qsizetype switchColumn = column(u"スイッチ"_s),
                  heldColumn = column(u"押していた時間(ミリ秒)"_s),
                  intervalColumn = column(u"前の押しからの間隔(ミリ秒)"_s),
                  outcomeColumn = column(u"結果"_s), timingColumn = column(u"時刻"_s);

  int holdsWithin = 0, intervals = 0, intervalsWithin = 0, tapsMissed = 0;
  std::map<int, std::int64_t> lastDown;
  for (std::size_t i = 0; i < made.size(); ++i) {
    const QStringList& row = rows[qsizetype(i) + 1];
    const BoxPress& p = made[i];
    ASSERT_EQ(row.value(switchColumn), QString::number(p.button)) << i;
    EXPECT_EQ(row.value(timingColumn), u"コントローラーの時刻"_s) << i;
    const double heldMs = double(p.upUs - p.downUs) / 1000;
    holdsWithin += std::abs(row.value(heldColumn).toDouble() - heldMs) <= 1.0;
    if (const auto last = lastDown.find(p.button); last != lastDown.end()) {
      ++intervals;
      const double intervalMs = double(p.downUs - last->second) / 1000;
      intervalsWithin += std::abs(row.value(intervalColumn).toDouble() - intervalMs) <= 1.0;
    }
    lastDown[p.button] = p.downUs;
    if (i >= std::size_t(kPresses)) tapsMissed += row.value(outcomeColumn) == u"見逃し"_s;
  }
  EXPECT_GE(holdsWithin * 100, 99 * int(made.size())) << holdsWithin << " of " << made.size();
  EXPECT_GE(intervalsWithin * 100, 99 * intervals) << intervalsWithin << " of " << intervals;
  EXPECT_GT(tapsMissed, 0) << "taps of 5 ms between two polls are listed as missed";
  EXPECT_TRUE(tester->running());
}

}  // namespace
