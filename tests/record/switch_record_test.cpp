// The record as the engine's observer feeds it, on a clock the test sets: the presses it
// keeps, what each caused, the tremor timing and the figures per switch.
#include "record/switch_record.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "record/press_csv.h"
#include "record/switch_figures.h"
#include "tests/support/fakes/queued_button_events.h"

namespace {

using namespace std::chrono_literals;
using engine::ReactionSettings;
using record::Outcome;
using record::Press;
using record::SwitchRecord;
using record::Timestamp;

// Drives a SwitchRecord as the engine's observer would. Each call is stamped by first moving now,
// which the record's clock lambda reads. settings is what the record is told is in force at each
// change.
class RecordTest : public testing::Test {
 protected:
  // The engine's calls, each at a time in milliseconds.
  void change(std::int64_t ms, std::int32_t switches) {
    // now is set before the call because the record takes the time from its clock, not from an
    // argument.
    now = std::chrono::milliseconds(ms);
    record.switchesChanged(switches, settings);
  }
  void lit(std::int64_t ms, int index) {
    now = std::chrono::milliseconds(ms);
    record.panelLit(index);
  }
  // A press of one switch that lights its panel at once.
  void press(std::int64_t downMs, std::int64_t upMs, int index) {
    // The lighting comes in the same millisecond as the going down, so these presses have a let-go
    // time equal to their hold time.
    change(downMs, 1 << index);
    lit(downMs, index);
    change(upMs, 0);
  }
  const Press& only() {
    EXPECT_EQ(record.presses().size(), 1u);
    return at(0);
  }
  // The presses kept, 0 for the oldest.
  const Press& at(std::size_t i) {
    // Presses are found by number counting from firstNumber(), which rises past 1 once the oldest
    // are dropped (2 after one wrap).
    return *record.presses().find(record.presses().firstNumber() + i);
  }

  Timestamp now{};
  ReactionSettings settings;
  SwitchRecord record{[this] { return now; }};
};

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
  // switches is a mask, 4 naming switch index 2; held is 250 − 100 = 150 ms, and let-go runs from
  // the first lighting, 250 − 110 = 140 ms.
  EXPECT_EQ(p.held(), record::Duration(150ms));
  EXPECT_EQ(p.firstLit, Timestamp(110ms));
  EXPECT_EQ(p.letGo(), record::Duration(140ms));
  EXPECT_EQ(p.settings.tremorPosition, 3) << "the settings in force when it went down";
  EXPECT_EQ(p.settings.eventKey, 9);
  EXPECT_EQ(p.outcome(), Outcome::Lit);
}

// Until the switch goes up the press has no up time, so both durations stay empty.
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
  // Masks 1, 3, 2 and 0 form one press from the first switch down to all up: the union 3, no
  // single index (−1), held 90 ms and no interval.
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
  ASSERT_EQ(record.presses().size(), 6u);
  EXPECT_FALSE(at(0).sincePrevious.has_value());
  EXPECT_FALSE(at(1).sincePrevious.has_value());
  // Intervals run from down to down of the same switch: 1000 − 0, 1200 − 400, and 2500 − 1000. The
  // last skips the joint press at 2000, which neither gets an interval nor becomes switch 0's
  // previous press.
  EXPECT_EQ(at(2).sincePrevious, record::Duration(1000ms));
  EXPECT_EQ(at(3).sincePrevious, record::Duration(800ms));
  EXPECT_FALSE(at(4).sincePrevious.has_value());
  EXPECT_EQ(at(5).sincePrevious, record::Duration(1500ms));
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
  // With the hard-to-release wait on, a press that never lights is HardToReleaseHeld rather than
  // NotLit.
  settings.hardToRelease = c.hardToRelease;
  change(0, 1);
  // The hold test opens before any lighting and ends with false after the release, which, with
  // nothing lit, marks a rejected tap.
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

// The first test ends true and the panel lights during the hold, so the later test ending false
// does not turn the press into a tap.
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

// Two switches held through the filter's count light nothing; their let-go in a later hold
// test does not make them short. A tap of two switches is short.
TEST_F(RecordTest, TwoSwitchesHeldThroughTheCountAreNoReactionNotShort) {
  // The first press is held through a test ending true, then let go in one ending false, with
  // nothing lit, so it is NotLit. The second is a 50 ms tap whose only test ends false, so it is
  // TapRejected.
  settings.tremorFilter = true;
  change(0, 3);
  record.holdTestStarted();
  record.holdTestEnded(40000, true);
  record.holdTestStarted();
  change(300, 0);
  record.holdTestEnded(700, false);
  change(1000, 3);
  record.holdTestStarted();
  change(1050, 0);
  record.holdTestEnded(900, false);
  ASSERT_EQ(record.presses().size(), 2u);
  EXPECT_EQ(at(0).outcome(), Outcome::NotLit);
  EXPECT_EQ(at(1).outcome(), Outcome::TapRejected);
  const auto figures = record.figures().figures();
  ASSERT_EQ(figures.size(), 1u);
  EXPECT_EQ(figures[0].switchIndex, -1);
  EXPECT_EQ(figures[0].rejectedTaps, 1u) << "only what was short";
}

TEST_F(RecordTest, HeldTestsTimeTheReadsAndLetGoTestsDoNot) {
  EXPECT_FALSE(record.tremorTiming().perRead().has_value());
  change(0, 1);
  record.holdTestStarted();
  now = 160ms;
  // 40000 reads in the 160 ms since the start give 160 / 40000 = 0.004 ms per read; the later
  // let-go test of 100 reads, ending false, leaves that figure alone.
  record.holdTestEnded(40000, true);
  record.holdTestStarted();
  now = 161ms;
  change(161, 0);
  record.holdTestEnded(100, false);
  ASSERT_TRUE(record.tremorTiming().perRead().has_value());
  EXPECT_NEAR(record.tremorTiming().perRead()->count(), 0.004, 1e-12);
  // The expected times are p × 160 ms, 160 ms being 40000 reads at 0.004 ms: 480 for position 3,
  // 1760 for position 11.
  EXPECT_NEAR(record.tremorTiming().positionTime(3)->count(), 480, 1e-9);
  EXPECT_NEAR(record.tremorTiming().positionTime(11)->count(), 1760, 1e-9);
}

TEST_F(RecordTest, TremorTimingFollowsTheRecentTests) {
  record::TremorTiming timing;
  timing.addHeldTest(40000, 400ms);  // a slow start, soon outweighed
  // Each of the sixteen tests gives 320 / 80000 = 0.004 ms per read, against 400 / 40000 = 0.01
  // for the first.
  for (int i = 0; i < 16; ++i) timing.addHeldTest(80000, 320ms);
  EXPECT_NEAR(timing.perRead()->count(), 0.004, 1e-12);
  timing.addHeldTest(0, 0ms);
  EXPECT_NEAR(timing.perRead()->count(), 0.004, 1e-12) << "a test of no reads tells nothing";
}

TEST_F(RecordTest, ClearingStartsANewRecordWithoutThePressHeldAcrossIt) {
  press(0, 100, 0);
  // This press goes down before clear() and is never kept, though it lights at 210 and goes up at
  // 300.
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
  // Reports whether the revision moved since the last look, then remembers the new one.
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
  // A press with no lighting whose test ends false after 1000 reads is switch 0's rejected tap.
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
  // Mask 3 is indices 0 and 1 together and falls in the −1 row; mask 4 at 7000 is index 2, still
  // held when the figures are read.
  change(6000, 3);
  change(6100, 0);
  change(7000, 4);
  const auto figures = record.figures().figures();
  // Rows come in the order index 0, index 2, then −1 for presses of several switches.
  ASSERT_EQ(figures.size(), 3u);

  EXPECT_EQ(figures[0].switchIndex, 0);
  EXPECT_EQ(figures[0].presses, 4u);
  EXPECT_EQ(figures[0].reactions, 3u);
  EXPECT_EQ(figures[0].rejectedTaps, 1u);
  ASSERT_TRUE(figures[0].held.has_value());
  // Holds of 100, 200, 300 and 400 ms give median 250. The quartiles 175 and 325 fit interpolation
  // a quarter and three quarters of the way along the sorted holds.
  EXPECT_DOUBLE_EQ(figures[0].held->median.count(), 250);
  EXPECT_DOUBLE_EQ(figures[0].held->lowerQuartile.count(), 175);
  EXPECT_DOUBLE_EQ(figures[0].held->upperQuartile.count(), 325);
  ASSERT_TRUE(figures[0].interval.has_value());
  // Three intervals, as the four presses start one second apart.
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

  // Switch index 2's two finished holds, 50 and 150 ms.
  const auto holds = record.figures().holdTimes(2).summary();
  ASSERT_TRUE(holds.has_value());
  EXPECT_EQ(holds->count, 2u);
  EXPECT_DOUBLE_EQ(holds->minimum.count(), 50);
  EXPECT_DOUBLE_EQ(holds->maximum.count(), 150);
  // Lit at the moment of going down, so let-go times equal the holds: 200, 300 and 400 ms.
  const auto letGos = record.figures().letGoTimes(0).summary();
  ASSERT_TRUE(letGos.has_value());
  EXPECT_EQ(letGos->count, 3u) << "the rejected tap never lit, so it has no let-go time";
  EXPECT_DOUBLE_EQ(letGos->minimum.count(), 200);
  EXPECT_DOUBLE_EQ(letGos->median.count(), 300);
  EXPECT_DOUBLE_EQ(letGos->maximum.count(), 400);
}

TEST_F(RecordTest, FiguresOfNoPressesAreNone) { EXPECT_TRUE(record.figures().figures().empty()); }

// The record holds the last kKeptPresses presses: the oldest goes, with its figures, and
// the numbers of the others stay.
TEST_F(RecordTest, The65537thPressTakesThePlaceOfTheFirst) {
  press(0, 5000, 0);  // the one hold of five seconds
  // With the first press, this fills the record to exactly kKeptPresses presses of switch 0, each
  // held 100 ms and ten seconds apart.
  for (std::int64_t i = 1; i < std::int64_t{SwitchRecord::kKeptPresses}; ++i)
    press(i * 10000, i * 10000 + 100, 0);
  EXPECT_FALSE(record.presses().wrapped());
  EXPECT_DOUBLE_EQ(record.figures().figures()[0].held->maximum.count(), 5000);

  // The extra press, of switch index 1, is number kKeptPresses + 1 and pushes out press 1 with its
  // 5 s hold.
  press(700000000, 700000200, 1);
  EXPECT_TRUE(record.presses().wrapped());
  EXPECT_EQ(record.presses().size(), SwitchRecord::kKeptPresses);
  EXPECT_EQ(record.presses().firstNumber(), 2u);
  EXPECT_EQ(at(0).number, 2u);
  EXPECT_EQ(at(SwitchRecord::kKeptPresses - 1).number, SwitchRecord::kKeptPresses + 1);
  const auto figures = record.figures().figures();
  ASSERT_EQ(figures.size(), 2u);
  EXPECT_EQ(figures[0].presses, SwitchRecord::kKeptPresses - 1);
  EXPECT_EQ(figures[0].held->count, SwitchRecord::kKeptPresses - 1);
  EXPECT_DOUBLE_EQ(figures[0].held->maximum.count(), 100) << "the five seconds went with it";
  EXPECT_EQ(figures[1].presses, 1u);
  const std::string csv = record::pressesAsCsv(record.presses(), record.started());
  // The first row after the header line, which ends in CRLF, starts with press number 2.
  EXPECT_EQ(csv.substr(csv.find("\r\n") + 2, 2), "2,");
  EXPECT_NE(csv.find("\r\n65537,2,"), std::string::npos);
}

// Made before the record, which must not outlive them.
struct QueuedEvents {
  fakes::QueuedButtonEvents events;
};

// The device's events beside the engine's notes, delivered as the reader's queue would.
class DeviceRecordTest : public QueuedEvents, public RecordTest {
 protected:
  // QueuedEvents comes first among the bases, so events is built before record and destroyed after
  // it.
  DeviceRecordTest() { record.listenTo(events); }
  void device(double ms, int button, bool down) {
    // Times go in as microseconds: 14.5 ms becomes 14500.
    events.push({button, down, static_cast<std::int64_t>(ms * 1000)});
  }
  void devicePress(double downMs, double upMs, int button) {
    device(downMs, button, true);
    device(upMs, button, false);
  }
  std::vector<Outcome> outcomes() {
    std::vector<Outcome> all;
    for (std::size_t i = 0; i < record.presses().size(); ++i) all.push_back(at(i).outcome());
    return all;
  }
};

TEST_F(DeviceRecordTest, ThePressKeepsTheDevicesTimesAndTheEnginesOutcome) {
  devicePress(14.5, 47.25, 2);
  change(20, 4);
  lit(20, 2);
  change(50, 0);
  const Press& p = only();
  EXPECT_EQ(p.timing, record::Timing::Device);
  EXPECT_EQ(p.down, Timestamp(14500us));
  EXPECT_EQ(p.up, Timestamp(47250us));
  // Down and up come from the device, while the lighting keeps the engine's 20 ms, so let-go is
  // 47.25 − 20 = 27.25 ms.
  EXPECT_EQ(p.letGo(), record::Duration(27250us)) << "from the engine's lighting";
  EXPECT_EQ(p.outcome(), Outcome::Lit);
}

// The reader's thread may hand its events over after the engine has read the same press.
TEST_F(DeviceRecordTest, EventsDeliveredLateStillMatchTheEnginesPresses) {
  change(20, 1);
  lit(20, 0);
  change(30, 0);
  change(60, 1);
  record.holdTestStarted();
  record.holdTestEnded(300, false);
  change(70, 0);
  EXPECT_TRUE(record.presses().empty()) << "nothing timed yet";
  // These reach the record only at deliverPending(). The press at 40–42 ms falls between the
  // engine's reads at 30 and 60, so it is Missed. The press at 55–66 ms pairs with the engine's
  // rejected tap at 60–70.
  devicePress(15, 28, 0);
  devicePress(40, 42, 0);  // between two reads
  devicePress(55, 66, 0);
  events.deliverPending();
  EXPECT_THAT(outcomes(),
              testing::ElementsAre(Outcome::Lit, Outcome::Missed, Outcome::TapRejected));
  EXPECT_EQ(at(1).held(), record::Duration(2ms));
  // 55 − 40 = 15 ms: the missed press counts as switch 0's previous press.
  EXPECT_EQ(at(2).sincePrevious, record::Duration(15ms));
  const auto figures = record.figures().figures();
  ASSERT_EQ(figures.size(), 1u);
  EXPECT_EQ(figures[0].presses, 3u);
  EXPECT_EQ(figures[0].reactions, 1u);
  EXPECT_EQ(figures[0].rejectedTaps, 1u);
  EXPECT_EQ(figures[0].missed, 1u);
  EXPECT_DOUBLE_EQ(figures[0].missedHeld->median.count(), 2);
}

// Presses the engine reads while the device tells nothing (its node was opened late) are
// kept with the times of the reads, in their place.
TEST_F(DeviceRecordTest, APressOnlyTheEngineSawIsKeptWithItsReadTimes) {
  change(20, 1);
  lit(20, 0);
  change(30, 0);
  // The device first reports at 100 ms, so the engine's press at 20–30 keeps its read times and
  // holds 10 ms. The device press at 100–120 pairs with the engine's 110–130 and is NotLit, as
  // nothing lights.
  devicePress(100, 120, 0);
  change(110, 1);
  change(130, 0);
  ASSERT_EQ(record.presses().size(), 2u);
  EXPECT_EQ(at(0).timing, record::Timing::Read);
  EXPECT_EQ(at(0).held(), record::Duration(10ms));
  EXPECT_EQ(at(0).outcome(), Outcome::Lit);
  EXPECT_EQ(at(1).timing, record::Timing::Device);
  EXPECT_EQ(at(1).outcome(), Outcome::NotLit);
}

TEST_F(DeviceRecordTest, WithoutDeviceTimesThePressesAreTimedByTheReads) {
  // Without device times the record takes the engine's reads, so the press at 20–50 holds 30 ms.
  events.setDeviceTimed(false);
  EXPECT_FALSE(record.deviceTimed());
  press(20, 50, 0);
  EXPECT_EQ(only().timing, record::Timing::Read);
  EXPECT_EQ(only().held(), record::Duration(30ms));
}

TEST_F(DeviceRecordTest, ClearingLeavesThePressHeldAcrossItOut) {
  // This device press at 10–40 spans clear() and is dropped with its lighting. The next press
  // starts the new record as number 1, at the device's 100 ms, with no interval back.
  device(10, 0, true);
  change(20, 1);
  record.clear();
  lit(20, 0);
  device(40, 0, false);
  change(50, 0);
  devicePress(100, 130, 0);
  change(110, 1);
  change(140, 0);
  EXPECT_EQ(only().number, 1u);
  EXPECT_EQ(only().down, Timestamp(100ms));
  EXPECT_EQ(only().outcome(), Outcome::NotLit);
  EXPECT_FALSE(only().sincePrevious.has_value());
}

}  // namespace
