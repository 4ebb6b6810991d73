/*
 * Tests ui::Timer on a ui::VirtualClock installed as the application's clock, so that
 * clock.advance fires ticks at exact times and each tick's time lands in `ticks`. The
 * RealClockTimer tests run timers on the real clock through Qt's event loop, with waits of up to
 * ten seconds. The fixture's members are declared in the order the installation needs: the clock
 * is installed before `timer` is built on the application's clock, and is still installed while
 * `timer` is destroyed.
 */
#include "ui/timer.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <stdexcept>
#include <vector>

#include "tests/support/message_recorder.h"
#include "ui/application.h"
#include "ui/virtual_clock.h"

namespace {

class TimerTest : public testing::Test {
 protected:
  TimerTest() : installed_(clock) {
    timer.onTimer = [this] { ticks.push_back(clock.nowMs()); };
  }

  ui::VirtualClock clock;

 private:
  // Declared between the clock and the timer, so that it is built after the one and before the
  // other.
  ui_test::ClockInstalled installed_;

 protected:
  ui::Timer timer;  // on the application's clock, which is `clock` here
  std::vector<std::int64_t> ticks;
};

TEST_F(TimerTest, StartsEnabledWithAOneSecondInterval) {
  EXPECT_TRUE(timer.enabled());
  EXPECT_EQ(timer.interval(), 1000);
  clock.advance(2000);
  EXPECT_EQ(ticks, (std::vector<std::int64_t>{1000, 2000}));
}

TEST_F(TimerTest, SettingAnUnchangedValueKeepsThePeriodRunning) {
  // At 600 the same interval and state are set again; the tick still comes at 1000, not at 1600.
  clock.advance(600);
  timer.setInterval(1000);
  timer.setEnabled(true);
  clock.advance(400);
  EXPECT_EQ(ticks, (std::vector<std::int64_t>{1000}));
}

TEST_F(TimerTest, AChangedIntervalStartsThePeriodAnew) {
  // At 600 the interval becomes 300: ticks at 900 and 1200, the next at 1500 lying past 1300.
  clock.advance(600);
  timer.setInterval(300);
  clock.advance(700);
  EXPECT_EQ(ticks, (std::vector<std::int64_t>{900, 1200}));
}

TEST_F(TimerTest, ADisabledTimerKeepsItsIntervalAndStartsAPeriodWhenEnabled) {
  // Enabled at 500 with a 100 ms interval: ticks at 600 and 700 by 750.
  timer.setEnabled(false);
  timer.setInterval(100);
  clock.advance(500);
  EXPECT_TRUE(ticks.empty());
  timer.setEnabled(true);
  clock.advance(250);
  EXPECT_EQ(ticks, (std::vector<std::int64_t>{600, 700}));
}

// Whatever the handlers set while the timer is held counts once it is let go; a timer
// switched off meanwhile stays off.
TEST_F(TimerTest, AHeldTimerKeepsWhatIsSetMeanwhileAndStartsAPeriodWhenLetGo) {
  ui::Timer other;
  std::vector<std::int64_t> otherTicks;
  other.onTimer = [&] { otherTicks.push_back(clock.nowMs()); };
  clock.advance(600);
  timer.setHeld(true);
  other.setHeld(true);
  timer.setInterval(200);
  timer.setEnabled(false);
  timer.setEnabled(true);
  other.setEnabled(false);
  // Held from 600 to 2000, nothing ticks; let go at 2000, a 200 ms period starts: ticks at 2200
  // and 2400 by 2450.
  clock.advance(1400);
  EXPECT_TRUE(ticks.empty());
  timer.setHeld(false);
  other.setHeld(false);
  EXPECT_EQ(timer.interval(), 200);
  EXPECT_TRUE(timer.enabled());
  EXPECT_FALSE(other.enabled());
  clock.advance(450);
  EXPECT_EQ(ticks, (std::vector<std::int64_t>{2200, 2400}));
  EXPECT_TRUE(otherTicks.empty());
}

TEST_F(TimerTest, AZeroIntervalNeverTicks) {
  timer.setInterval(0);
  clock.advance(5000);
  EXPECT_TRUE(ticks.empty());
  // No tick is pending, so the clock has nothing to advance to.
  EXPECT_FALSE(clock.advanceToNextTick());
}

TEST_F(TimerTest, AThrowingHandlerIsShownAndTheTimerGoesOn) {
  ui_test::MessageRecorder messages;
  timer.onTimer = [] { throw std::runtime_error("ファイル 1.txt は開けません"); };
  clock.advance(3000);
  // One message for each of the three ticks in 3000 ms, captioned with the application's title.
  ASSERT_EQ(messages.shown.size(), 3u);
  EXPECT_EQ(messages.shown[0].text, QStringLiteral("ファイル 1.txt は開けません"));
  EXPECT_EQ(messages.shown[0].caption, ui::app().title());
}

// The real clock: Qt timers, real time, with generous margins.
TEST(RealClockTimer, SettingTheSameIntervalOverAndOverDoesNotHoldTheTickBack) {
  ui::Timer timer(ui::realClock());
  timer.setInterval(300);
  int ticks = 0;
  timer.onTimer = [&] { ++ticks; };
  // A plain QTimer restarted every 50 ms would never reach its 300 ms.
  QTimer nag;
  QObject::connect(&nag, &QTimer::timeout, [&] {
    timer.setInterval(300);
    timer.setEnabled(true);
  });
  nag.start(50);
  // Reaches two ticks although the interval is set again every 50 ms.
  EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= 2; }, 10000));
}

TEST(RealClockTimer, AChangedIntervalTakesEffectAtOnce) {
  ui::Timer timer(ui::realClock());
  // Ten minutes, changed to 20 ms before any tick; ticks must come at the new interval.
  timer.setInterval(600000);
  int ticks = 0;
  timer.onTimer = [&] { ++ticks; };
  timer.setInterval(20);
  EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= 3; }, 10000));
  // Once disabled, no tick comes in the next 100 ms.
  timer.setEnabled(false);
  const int stoppedAt = ticks;
  QTest::qWait(100);
  EXPECT_EQ(ticks, stoppedAt);
}

// The tremor filter sets the poll's interval inside the poll's own tick, and the
// hard-to-release cycle stops its timer inside its tick.
TEST(RealClockTimer, ATickThatRestartsOrStopsItsOwnTimerIsObeyed) {
  ui::Timer restarted(ui::realClock()), stopped(ui::realClock()), bystander(ui::realClock());
  int restartedTicks = 0, stoppedTicks = 0, bystanderTicks = 0;
  restarted.setInterval(10);
  restarted.onTimer = [&] {
    ++restartedTicks;
    // Alternates between 10 and 20 ms from inside its own tick.
    restarted.setInterval(restarted.interval() == 10 ? 20 : 10);
  };
  stopped.setInterval(10);
  stopped.onTimer = [&] {
    ++stoppedTicks;
    stopped.setEnabled(false);
  };
  bystander.setInterval(10);
  bystander.onTimer = [&] { ++bystanderTicks; };
  EXPECT_TRUE(QTest::qWaitFor([&] { return restartedTicks >= 6 && bystanderTicks >= 6; }, 10000));
  // Switched off inside its first tick, it never ticks again.
  EXPECT_EQ(stoppedTicks, 1);
  EXPECT_FALSE(stopped.enabled());
}

TEST(RealClockTimer, ATickRunningAMessageBoxIsNotEnteredAgainWhileOthersTick) {
  int depth = 0, deepest = 0, slowTicks = 0, fastTicks = 0;
  // The presenter runs a nested event loop for 300 ms, as a modal box would.
  ui::app().setMessagePresenter([&](const QString&, const QString&) {
    // A modal box runs its own loop: timers go on firing meanwhile.
    QEventLoop loop;
    QTimer::singleShot(300, &loop, &QEventLoop::quit);
    loop.exec();
  });
  ui::Timer slow(ui::realClock()), fast(ui::realClock());
  slow.setInterval(10);
  fast.setInterval(10);
  slow.onTimer = [&] {
    ++slowTicks;
    deepest = std::max(deepest, ++depth);
    ui::app().showMessage(QStringLiteral("held"));
    --depth;
  };
  fast.onTimer = [&] { ++fastTicks; };
  EXPECT_TRUE(QTest::qWaitFor([&] { return slowTicks >= 2; }, 10000));
  // Reset, so that later tests get the default presenter.
  ui::app().setMessagePresenter({});
  // A depth of 1 means no slow tick started while another was in its message; fast kept ticking
  // meanwhile.
  EXPECT_EQ(deepest, 1);
  EXPECT_GE(fastTicks, 5);
}

TEST(RealClockTimer, AThrowingHandlerIsShownAndTheLoopGoesOn) {
  ui_test::MessageRecorder messages;
  ui::Timer timer(ui::realClock());
  timer.setInterval(10);
  timer.onTimer = [] { throw std::runtime_error("boom"); };
  // Three messages show that the timer went on firing after each throw.
  EXPECT_TRUE(QTest::qWaitFor([&] { return messages.shown.size() >= 3; }, 10000));
  EXPECT_EQ(messages.shown[0].text, QStringLiteral("boom"));
}

}  // namespace
