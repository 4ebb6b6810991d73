/*
 * Tests a virtual clock that drives ui::Timer objects. Each test makes timers on a clock, advances
 * it, and compares a log of (timer name, clock time) pairs with the order a real clock would give.
 * The tests cover ties between due ticks, where advance stops, handlers that change timers while
 * firing, late ticks after a sleep, single steps, nested loops inside a tick, and destroyed
 * timers.
 */
#include "ui/virtual_clock.h"

#include <gtest/gtest.h>

#include <QString>
#include <vector>

#include "ui/timer.h"

namespace {

// One tick as logged; the defaulted == lets EXPECT_EQ compare whole logs.
struct Fired {
  QString timer;
  std::int64_t at;
  bool operator==(const Fired&) const = default;
};

// Lets gtest print a Fired as name@time in failure messages.
void PrintTo(const Fired& fired, std::ostream* out) {
  *out << fired.timer.toStdString() << "@" << fired.at;
}

class VirtualClockTest : public testing::Test {
 protected:
  // A timer that logs its name and the clock's time at each tick, then runs `then`.
  ui::Timer& makeTimer(const QString& name, int intervalMs, std::function<void()> then = {}) {
    // Each timer sits behind a unique_ptr, so the reference returned stays valid while timers_
    // grows.
    auto& timer = *timers_.emplace_back(std::make_unique<ui::Timer>(clock));
    timer.setInterval(intervalMs);
    // The name is logged before `then` runs, so anything `then` does, such as a sleep, happens
    // after that tick's entry.
    timer.onTimer = [this, name, then = std::move(then)] {
      log.push_back({name, clock.nowMs()});
      if (then) then();
    };
    return timer;
  }

  ui::VirtualClock clock;
  std::vector<Fired> log;

 private:
  // Declared after clock, so the timers are destroyed before the clock they were made with.
  std::vector<std::unique_ptr<ui::Timer>> timers_;
};

TEST_F(VirtualClockTest, FiresDueTicksInTimeOrderTiesInScheduleOrder) {
  makeTimer("a", 30);
  makeTimer("b", 10);
  makeTimer("c", 20);
  // Every tick due up to and including 60 fires: b six times, c three and a twice, eleven in all.
  clock.advance(60);
  // At 20, c was scheduled at 0 and b again at 10; at 30 a (from 0) before b (from 20).
  const std::vector<Fired> expected{{"b", 10}, {"c", 20}, {"b", 20}, {"a", 30},
                                    {"b", 30}, {"c", 40}, {"b", 40}, {"b", 50},
                                    {"a", 60}, {"c", 60}, {"b", 60}};
  EXPECT_EQ(log, expected);
  EXPECT_EQ(clock.nowMs(), 60);
}

TEST_F(VirtualClockTest, AdvanceStopsAtItsLimitAndResumesFromThere) {
  makeTimer("a", 10);
  // The limit of 25 falls between ticks: a fires at 10 and 20, and the clock stops at 25.
  clock.advance(25);
  EXPECT_EQ(log, (std::vector<Fired>{{"a", 10}, {"a", 20}}));
  EXPECT_EQ(clock.nowMs(), 25);
  // The next tick is still due at 30, so the period counts from 20 and not from where the clock
  // stopped.
  clock.advance(5);
  EXPECT_EQ(log.back(), (Fired{"a", 30}));
}

TEST_F(VirtualClockTest, HandlersChangingTimersWhileFiringActAsOnTheRealClock) {
  struct Case {
    const char* name;
    // Called from a's first tick at 10 with a and b (b: 10 ms, scheduled after a).
    std::function<void(ui::Timer& a, ui::Timer& b)> change;
    std::vector<Fired> expected;
  };
  const std::vector<Case> cases{
      {"cancelling a timer due at the same time keeps it from firing",
       [](ui::Timer&, ui::Timer& b) { b.setEnabled(false); },
       {{"a", 10}, {"a", 20}, {"a", 30}, {"a", 40}}},
      {"another timer's new interval runs from the current time",
       [](ui::Timer&, ui::Timer& b) { b.setInterval(25); },
       {{"a", 10}, {"a", 20}, {"a", 30}, {"b", 35}, {"a", 40}}},
      {"its own new interval runs from the current time",
       [](ui::Timer& a, ui::Timer&) { a.setInterval(25); },
       {{"a", 10}, {"b", 10}, {"b", 20}, {"b", 30}, {"a", 35}, {"b", 40}}},
      {"disabling itself ends its ticks",
       [](ui::Timer& a, ui::Timer&) { a.setEnabled(false); },
       {{"a", 10}, {"b", 10}, {"b", 20}, {"b", 30}, {"b", 40}}},
      {"disabling and enabling itself starts its period anew",
       [](ui::Timer& a, ui::Timer&) {
         // Re-armed at 10, before b's own tick at 10 re-arms b, so at each later time a fires
         // before b.
         a.setEnabled(false);
         a.setEnabled(true);
       },
       {{"a", 10}, {"b", 10}, {"a", 20}, {"b", 20}, {"a", 30}, {"b", 30}, {"a", 40}, {"b", 40}}},
      {"a timer enabled from a handler starts its period then",
       [](ui::Timer&, ui::Timer& b) {
         // b's new 15 ms period starts at 10, giving 25 and 40; at 40 b was scheduled at 25,
         // before a at 30, so b comes first.
         b.setEnabled(false);
         b.setInterval(15);
         b.setEnabled(true);
       },
       {{"a", 10}, {"a", 20}, {"b", 25}, {"a", 30}, {"b", 40}, {"a", 40}}},
  };
  // Each case has its own clock, log and timers, which shadow the fixture's, so no case sees
  // another's ticks.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui::VirtualClock clock;
    std::vector<Fired> log;
    // a is made first, so a's tick at 10 fires before b's.
    ui::Timer a(clock), b(clock);
    a.setInterval(10);
    b.setInterval(10);
    bool first = true;
    a.onTimer = [&] {
      log.push_back({"a", clock.nowMs()});
      // std::exchange returns the old value and sets it to false, so the change runs only on a's
      // first tick at 10.
      if (std::exchange(first, false)) c.change(a, b);
    };
    b.onTimer = [&] { log.push_back({"b", clock.nowMs()}); };
    clock.advance(40);
    EXPECT_EQ(log, c.expected);
  }
}

TEST_F(VirtualClockTest, ALateTickFiresOnceThenThePeriodGoesOnFromIt) {
  bool first = true;
  makeTimer("a", 10, [&] {
    // The sleep moves time from 10 to 45; the ticks due at 20, 30 and 40 become one tick at 45,
    // then 55 and 65, and 75 is past the limit.
    if (std::exchange(first, false)) clock.sleep(35);  // a blocking pause inside the tick
  });
  clock.advance(70);
  const std::vector<Fired> expected{{"a", 10}, {"a", 45}, {"a", 55}, {"a", 65}};
  EXPECT_EQ(log, expected);
  EXPECT_EQ(clock.nowMs(), 70);
}

TEST_F(VirtualClockTest, ASleepPastTheLimitLeavesTheClockThereAndTheLateTickForLater) {
  bool first = true;
  makeTimer("a", 10, [&] {
    if (std::exchange(first, false)) clock.sleep(800);
  });
  // The sleep carries the clock past this advance's limit, and advance does not move it back.
  clock.advance(10);
  EXPECT_EQ(clock.nowMs(), 810);
  EXPECT_EQ(log, (std::vector<Fired>{{"a", 10}}));
  // The late tick fires at once at 810, then one period later at 820, within the limit of 810 +
  // 10.
  clock.advance(10);
  EXPECT_EQ(log, (std::vector<Fired>{{"a", 10}, {"a", 810}, {"a", 820}}));
}

TEST_F(VirtualClockTest, AdvanceToNextTickStepsOneTickAtATime) {
  // With no timers there is no tick to step to.
  EXPECT_FALSE(clock.advanceToNextTick());
  makeTimer("a", 30);
  makeTimer("b", 20);
  EXPECT_TRUE(clock.advanceToNextTick());
  EXPECT_EQ(log, (std::vector<Fired>{{"b", 20}}));
  EXPECT_EQ(clock.nowMs(), 20);
  // a at 30, then b at 40.
  EXPECT_TRUE(clock.advanceToNextTick());
  EXPECT_TRUE(clock.advanceToNextTick());
  EXPECT_EQ(log, (std::vector<Fired>{{"b", 20}, {"a", 30}, {"b", 40}}));
  EXPECT_EQ(clock.nowMs(), 40);
}

TEST_F(VirtualClockTest, ANestedLoopInATickDoesNotEnterThatTimerAgainButOthersRun) {
  int depth = 0;
  int deepest = 0;
  makeTimer("a", 10, [&] {
    ++depth;
    deepest = std::max(deepest, depth);
    // Only the first tick runs the nested advance to 40; b's ticks at 10 to 40 fire inside it, a's
    // are skipped, and depth stays 1.
    if (clock.nowMs() == 10)
      clock.advance(30);  // as a message box's loop would run while the tick waits
    --depth;
  });
  makeTimer("b", 10);
  clock.advance(50);
  EXPECT_EQ(deepest, 1);
  // a's ticks due while its first tick ran were skipped, not queued.
  const std::vector<Fired> expected{{"a", 10}, {"b", 10}, {"b", 20}, {"b", 30},
                                    {"b", 40}, {"a", 50}, {"b", 50}};
  EXPECT_EQ(log, expected);
}

TEST_F(VirtualClockTest, ADestroyedTimerNoLongerFires) {
  {
    // The timer is destroyed at the end of this block, so by the next line the clock has nothing
    // left to fire.
    ui::Timer gone(clock);
    gone.setInterval(10);
    gone.onTimer = [&] { log.push_back({"gone", clock.nowMs()}); };
  }
  EXPECT_FALSE(clock.advanceToNextTick());
  EXPECT_TRUE(log.empty());
}

}  // namespace
