// The record as the engine's observer feeds it, on a clock the test sets: the presses it
// keeps, what each caused, the tremor timing and the figures per switch.
#include "record/switch_record.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "record/switch_figures.h"

namespace {

using namespace std::chrono_literals;
using engine::ReactionSettings;
using record::Outcome;
using record::Press;
using record::SwitchRecord;
using record::Timestamp;

class RecordTest : public testing::Test {
 protected:
  // The engine's calls, each at a time in milliseconds.
  void change(std::int64_t ms, std::int32_t switches) {
    now = std::chrono::milliseconds(ms);
    record.switchesChanged(switches, settings);
  }
  void lit(std::int64_t ms, int index) {
    now = std::chrono::milliseconds(ms);
    record.panelLit(index);
  }
  // A press of one switch that lights its panel at once.
  void press(std::int64_t downMs, std::int64_t upMs, int index) {
    change(downMs, 1 << index);
    lit(downMs, index);
    change(upMs, 0);
  }
  const Press& only() {
    EXPECT_EQ(record.presses().size(), 1u);
    return record.presses().front();
  }

  Timestamp now{};
  ReactionSettings settings;
  SwitchRecord record{[this] { return now; }};
};

TEST_F(RecordTest, StorageForPressesIsReservedAhead) {
  EXPECT_GE(record.presses().capacity(), SwitchRecord::kReservedPresses);
  EXPECT_TRUE(record.presses().empty());
}

TEST_F(RecordTest, APressKeepsItsSwitchTimesAndSettings) {
  settings = {ReactionSettings::Reaction::OnPress, true, 3, false, 1, true, 9};
  change(100, 4);
  lit(110, 2);
  settings.tremorPosition = 5;  // moved while the switch was held
  change(250, 0);
  const Press& p = only();
  EXPECT_EQ(p.switches, 4);
  EXPECT_EQ(p.switchIndex(), 2);
  EXPECT_EQ(p.down, 100ms);
  EXPECT_EQ(p.up, Timestamp(250ms));
  EXPECT_EQ(p.held(), record::Duration(150ms));
  EXPECT_EQ(p.firstLit, Timestamp(110ms));
  EXPECT_EQ(p.letGo(), record::Duration(140ms));
  EXPECT_EQ(p.settings.tremorPosition, 3) << "the settings in force when it went down";
  EXPECT_EQ(p.settings.eventKey, 9);
  EXPECT_EQ(p.outcome(), Outcome::Lit);
}

TEST_F(RecordTest, APressStillHeldHasNoHoldTimeYet) {
  change(100, 1);
  EXPECT_FALSE(only().held().has_value());
  EXPECT_FALSE(only().letGo().has_value());
}

TEST_F(RecordTest, LightingAgainKeepsTheFirstTime) {
  change(0, 1);
  lit(10, 0);
  lit(20, 0);
  lit(30, 0);
  EXPECT_EQ(only().firstLit, Timestamp(10ms));
}

TEST_F(RecordTest, SwitchesPressedTogetherAreOnePress) {
  change(0, 1);
  change(30, 3);
  change(60, 2);
  change(90, 0);
  const Press& p = only();
  EXPECT_EQ(p.switches, 3);
  EXPECT_EQ(p.switchIndex(), -1);
  EXPECT_EQ(p.held(), record::Duration(90ms));
  EXPECT_FALSE(p.sincePrevious.has_value());
}

TEST_F(RecordTest, IntervalsAreBetweenPressesOfTheSameSwitch) {
  press(0, 100, 0);
  press(400, 500, 1);
  press(1000, 1100, 0);
  press(1200, 1300, 1);
  change(2000, 1);
  change(2010, 3);  // together: no interval of its own, and none for switch 1
  change(2020, 0);
  press(2500, 2600, 0);
  const auto& p = record.presses();
  ASSERT_EQ(p.size(), 6u);
  EXPECT_FALSE(p[0].sincePrevious.has_value());
  EXPECT_FALSE(p[1].sincePrevious.has_value());
  EXPECT_EQ(p[2].sincePrevious, record::Duration(1000ms));
  EXPECT_EQ(p[3].sincePrevious, record::Duration(800ms));
  EXPECT_FALSE(p[4].sincePrevious.has_value());
  EXPECT_EQ(p[5].sincePrevious, record::Duration(1500ms));
}

struct OutcomeCase {
  const char* name;
  bool hardToRelease;
  bool lights;
  bool tapRejected;
  bool eventSent;
  Outcome outcome;
};

class PressOutcome : public RecordTest, public testing::WithParamInterface<OutcomeCase> {};

TEST_P(PressOutcome, FollowsWhatTheEngineDid) {
  const OutcomeCase& c = GetParam();
  settings.hardToRelease = c.hardToRelease;
  change(0, 1);
  if (c.tapRejected) record.holdTestStarted();
  if (c.lights) lit(0, 0);
  change(50, 0);
  if (c.tapRejected) record.holdTestEnded(12000, false);
  if (c.eventSent) record.eventSent(13);
  EXPECT_EQ(only().outcome(), c.outcome);
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, PressOutcome,
    testing::Values(OutcomeCase{"Lit", false, true, false, false, Outcome::Lit},
                    OutcomeCase{"EventSent", false, true, false, true, Outcome::EventSent},
                    OutcomeCase{"TapRejected", false, false, true, false, Outcome::TapRejected},
                    OutcomeCase{"HardToReleaseHeld", true, false, false, false,
                                Outcome::HardToReleaseHeld},
                    // Lit after the let-go, as the release reaction does.
                    OutcomeCase{"LitOnRelease", false, true, false, false, Outcome::Lit},
                    OutcomeCase{"Nothing", false, false, false, false, Outcome::NotLit}),
    [](const testing::TestParamInfo<OutcomeCase>& info) { return info.param.name; });

TEST_F(RecordTest, ALongHoldLitOnceIsNotATapThoughItsLastTestWasLetGo) {
  change(0, 1);
  record.holdTestStarted();
  lit(160, 0);
  record.holdTestEnded(40000, true);
  record.holdTestStarted();
  change(200, 0);
  record.holdTestEnded(9000, false);
  EXPECT_EQ(only().outcome(), Outcome::Lit);
}

TEST_F(RecordTest, HeldTestsTimeTheReadsAndLetGoTestsDoNot) {
  EXPECT_FALSE(record.tremorTiming().perRead().has_value());
  change(0, 1);
  record.holdTestStarted();
  now = 160ms;
  record.holdTestEnded(40000, true);
  record.holdTestStarted();
  now = 161ms;
  change(161, 0);
  record.holdTestEnded(100, false);
  ASSERT_TRUE(record.tremorTiming().perRead().has_value());
  EXPECT_NEAR(record.tremorTiming().perRead()->count(), 0.004, 1e-12);
  EXPECT_NEAR(record.tremorTiming().positionTime(3)->count(), 480, 1e-9);
  EXPECT_NEAR(record.tremorTiming().positionTime(11)->count(), 1760, 1e-9);
}

TEST_F(RecordTest, TremorTimingFollowsTheRecentTests) {
  record::TremorTiming timing;
  timing.addHeldTest(40000, 400ms);  // a slow start, soon outweighed
  for (int i = 0; i < 16; ++i) timing.addHeldTest(80000, 320ms);
  EXPECT_NEAR(timing.perRead()->count(), 0.004, 1e-12);
  timing.addHeldTest(0, 0ms);
  EXPECT_NEAR(timing.perRead()->count(), 0.004, 1e-12) << "a test of no reads tells nothing";
}

TEST_F(RecordTest, ClearingStartsANewRecordWithoutThePressHeldAcrossIt) {
  press(0, 100, 0);
  change(200, 1);
  const auto before = record.revision();
  record.clear();
  EXPECT_NE(record.revision(), before);
  EXPECT_TRUE(record.presses().empty());
  lit(210, 0);
  change(300, 0);
  EXPECT_TRUE(record.presses().empty());
  press(1000, 1100, 0);
  EXPECT_FALSE(only().sincePrevious.has_value()) << "no interval back into the old record";
}

TEST_F(RecordTest, EveryNoteChangesTheRevision) {
  auto last = record.revision();
  const auto changed = [&] {
    const bool moved = record.revision() != last;
    last = record.revision();
    return moved;
  };
  change(0, 1);
  EXPECT_TRUE(changed());
  lit(0, 0);
  EXPECT_TRUE(changed());
  record.eventSent(9);
  EXPECT_TRUE(changed());
  change(10, 0);
  EXPECT_TRUE(changed());
}

TEST_F(RecordTest, FiguresPerSwitchFromAScriptedSequence) {
  // Switch 1: holds of 100, 200, 300 and 400 ms, one second apart, the first a rejected tap.
  settings.tremorFilter = true;
  change(0, 1);
  record.holdTestStarted();
  change(100, 0);
  record.holdTestEnded(1000, false);
  press(1000, 1200, 0);
  press(2000, 2300, 0);
  press(3000, 3400, 0);
  // Switch 3: two presses 500 ms apart; switches 1 and 2 once together; switch 3 held.
  press(5000, 5050, 2);
  press(5500, 5650, 2);
  change(6000, 3);
  change(6100, 0);
  change(7000, 4);
  const auto figures = record::figuresPerSwitch(record.presses());
  ASSERT_EQ(figures.size(), 3u);

  EXPECT_EQ(figures[0].switchIndex, 0);
  EXPECT_EQ(figures[0].presses, 4u);
  EXPECT_EQ(figures[0].reactions, 3u);
  EXPECT_EQ(figures[0].rejectedTaps, 1u);
  ASSERT_TRUE(figures[0].held.has_value());
  EXPECT_DOUBLE_EQ(figures[0].held->median.count(), 250);
  EXPECT_DOUBLE_EQ(figures[0].held->lowerQuartile.count(), 175);
  EXPECT_DOUBLE_EQ(figures[0].held->upperQuartile.count(), 325);
  ASSERT_TRUE(figures[0].interval.has_value());
  EXPECT_EQ(figures[0].interval->count, 3u);
  EXPECT_DOUBLE_EQ(figures[0].interval->median.count(), 1000);

  EXPECT_EQ(figures[1].switchIndex, 2);
  EXPECT_EQ(figures[1].presses, 3u) << "the press still held counts";
  EXPECT_EQ(figures[1].held->count, 2u) << "but has no hold time yet";
  EXPECT_DOUBLE_EQ(figures[1].held->median.count(), 100);
  EXPECT_DOUBLE_EQ(figures[1].interval->median.count(), 500);

  EXPECT_EQ(figures[2].switchIndex, -1);
  EXPECT_EQ(figures[2].presses, 1u);
  EXPECT_FALSE(figures[2].interval.has_value());

  EXPECT_THAT(record::holdTimes(record.presses(), 2),
              testing::ElementsAre(record::Duration(50ms), record::Duration(150ms)));
  EXPECT_THAT(record::letGoTimes(record.presses(), 0),
              testing::ElementsAre(record::Duration(200ms), record::Duration(300ms),
                                   record::Duration(400ms)))
      << "the rejected tap never lit, so it has no let-go time";
}

TEST(Record, FiguresOfNoPressesAreNone) { EXPECT_TRUE(record::figuresPerSwitch({}).empty()); }

}  // namespace
