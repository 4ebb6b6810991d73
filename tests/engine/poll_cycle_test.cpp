// The poll cycle on Timer1: press reaction, the tremor filter's hold test, release
// reaction, and the ticks in hard-to-release mode.

#include <gmock/gmock.h>

#include "tests/engine/engine_on_window.h"

namespace engine_test {
namespace {

using fakes::Reading;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Timer1 ticks every 10 ms; the switch is pressed from 15 to 95, so the tick at 20 lights it and
// the tick at 100 clears it.
TEST_F(EngineTest, RoadOfOneEvent) {
  fake->controller.setScript(fakes::overTime({{15, 4}, {95, 0}}));
  runUntil(90);
  EXPECT_EQ(state.CurrentSwitches, 4);
  runUntil(120);
  EXPECT_THAT(fake->log.timed(), ElementsAre("20 Panel3 aqua", "100 Panel3 white"));
  EXPECT_FALSE(state.IndicatorLatched);
  // Press reaction without a filter keeps the 10 ms interval throughout.
  EXPECT_EQ(Timer1.interval(), 10);
}

struct PressCase {
  std::uint32_t buttons;
  std::string lit;
  std::int32_t currentSwitches;
  bool latched;
};

class PressWordTest : public EngineTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(PressWordTest, PressReactionShowsSingleSwitchesOnly) {
  const PressCase c = GetParam();
  soundOn();
  fake->controller.setScript(fakes::always(c.buttons));
  runTicks(3);
  EXPECT_EQ(lit(), c.lit);
  EXPECT_EQ(state.CurrentSwitches, c.currentSwitches);
  EXPECT_EQ(state.IndicatorLatched, c.latched);
  // Each of the three ticks lights the panel again and plays the sound again, so a lit word gives
  // three sounds.
  EXPECT_EQ(fake->sound.plays().size(), c.lit == "........" ? 0u : 3u) << "one sound per tick";
}

INSTANTIATE_TEST_SUITE_P(
    Words, PressWordTest,
    ::testing::Values(PressCase{4, "..1.....", 4, true}, PressCase{128, ".......1", 128, true},
                      // Two switches at once: nothing lit, but the indicator is latched.
                      PressCase{3, "........", 3, true}, PressCase{0x81, "........", 0x81, true},
                      // Buttons 9 and up are no switches.
                      PressCase{0x100, "........", 0, false},
                      PressCase{0xFFFFFF00u, "........", 0, false},
                      PressCase{0x104, "..1.....", 4, true}));

TEST_F(EngineTest, TwoSwitchesLetGoClearsTheLatch) {
  // The first tick reads 3 (two switches), and the second reads nothing.
  fake->controller.setScript(fakes::perRead({{3, 1}, {0, 1}}));
  nextTick();
  ASSERT_TRUE(state.IndicatorLatched);
  nextTick();
  // A tick that sees nothing unlatches the indicator even though nothing was lit.
  EXPECT_FALSE(state.IndicatorLatched);
}

struct HoldCase {
  int position;
  std::int64_t letGoAtRead;  // the read of the hold test that first sees nothing; 0: never
  bool lights;
};

class HoldTest : public EngineTest, public ::testing::WithParamInterface<HoldCase> {};

// The hold test counts reads: 40000 per step of the tremor bar.
TEST_P(HoldTest, LightsOnlyAPressHeldThroughTheWholeCount) {
  const HoldCase c = GetParam();
  chooseTremorFilter(c.position);
  if (c.letGoAtRead == 0)
    fake->controller.setScript(fakes::always(1));
  else
    fake->controller.setScript(fakes::perRead({{1, c.letGoAtRead}, {0, 1}}));
  nextTick();
  EXPECT_EQ(lit(), c.lights ? "1......." : "........");
  EXPECT_EQ(state.IndicatorLatched, c.lights);
  // A switch that is never let go takes the full count, for example 80000 reads at position 2;
  // otherwise the count stops at the read that sees the let-go.
  const std::int64_t holdReads = c.letGoAtRead == 0 ? c.position * 40000 : c.letGoAtRead;
  // The one extra read is the tick's own read that found the press.
  EXPECT_EQ(fake->controller.reads(), 1 + holdReads);
  // Reads made by the hold test do not count as polls.
  EXPECT_EQ(state.PollCount, 0);
  // The bar also sets the tick interval, 10 ms per step, so position 11 gives 110 ms.
  EXPECT_EQ(Timer1.interval(), c.position * 10);
}

// Each position has a case that fails one read short of its count and one that holds throughout;
// position 1 also fails at the very first hold read.
INSTANTIATE_TEST_SUITE_P(Counts, HoldTest,
                         ::testing::Values(HoldCase{1, 1, false}, HoldCase{1, 39999, false},
                                           HoldCase{1, 0, true}, HoldCase{2, 40001, false},
                                           HoldCase{2, 79999, false}, HoldCase{2, 0, true},
                                           HoldCase{11, 439999, false}, HoldCase{11, 0, true}));

TEST_F(EngineTest, HoldTestSetsTheIntervalFromTheBarAtEveryPress) {
  chooseTremorFilter(4);
  // An interval the bar did not set stays until a tick sees a press.
  Timer1.setInterval(10);
  fake->controller.setScript(fakes::perRead({{0, 1}, {2, 3}, {0, 1}}));
  nextTick();
  // The first tick reads 0, so the interval set by hand stays at 10.
  EXPECT_EQ(Timer1.interval(), 10) << "a tick that sees nothing sets no interval";
  nextTick();
  // The press of switch 2 sets the interval from bar position 4, giving 40 ms, even though the
  // hold test then sees the let-go and lights nothing.
  EXPECT_EQ(Timer1.interval(), 40);
  EXPECT_EQ(lit(), "........");
}

TEST_F(EngineTest, EveryTickOfAHeldSwitchRunsANewHoldTest) {
  chooseTremorFilter(1);
  fake->controller.setScript(fakes::always(8));
  runTicks(3);
  // Each tick does its own read plus a fresh 40000-read hold test.
  EXPECT_EQ(fake->controller.reads(), 3 * 40001);
  // Later ticks light the already-aqua panel again, which logs no further change.
  EXPECT_THAT(fake->log.timed(), ElementsAre("10 Panel4 aqua"));
}

TEST_F(EngineTest, LetGoInsideAHoldTestClearsAtThatTick) {
  chooseTremorFilter(1);
  // The first tick's test passes; the second tick's test sees the let-go at its 100th read.
  fake->controller.setScript(fakes::perRead({{1, 40001 + 1 + 99}, {0, 1}}));
  runUntil(30);
  EXPECT_THAT(fake->log.timed(), ElementsAre("10 Panel1 aqua", "20 Panel1 white"));
}

TEST_F(EngineTest, LetGoBetweenTwoHoldTestsIsClearedByTheNextTick) {
  chooseTremorFilter(1);
  fake->controller.setScript(fakes::perRead({{1, 40001}, {0, 1}}));
  runUntil(30);
  EXPECT_THAT(fake->log.timed(), ElementsAre("10 Panel1 aqua", "20 Panel1 white"));
  // After the first tick's 40001 reads, the ticks at 20 and 30 each read once, see nothing, and
  // start no hold test.
  EXPECT_EQ(fake->controller.reads(), 40001 + 2);
}

TEST_F(EngineTest, ReleaseReactionLightsAtTheLetGoAndClearsAfterAPause) {
  chooseRelease();
  fake->controller.setLogEachRead(true);
  fake->controller.setScript(fakes::perRead({{2, 3}, {0, 1}}));
  runTicks(2);
  // The first tick waits for the let-go and then lights; the second reads nothing, pauses 800 ms
  // and only then clears.
  EXPECT_THAT(fake->log.texts(), ElementsAre("read 2", "read 2", "read 2", "read 0", "Panel2 aqua",
                                             "read 0", "pause 800", "Panel2 white"));
  // Entries 6 and 7 are the pause and the clearing, whose times show that the clearing comes after
  // the pause.
  const auto pause = fake->log.entries()[6];
  const auto cleared = fake->log.entries()[7];
  EXPECT_EQ(cleared.atMs - pause.atMs, 800) << "cleared after the pause, not before";
  // The word seen before the let-go stays stored after the clearing.
  EXPECT_EQ(state.CurrentSwitches, 2);
}

TEST_F(EngineTest, ReleaseReactionPausesAtEveryIdleTick) {
  chooseRelease();
  runTicks(3);
  // Release reaction pauses 800 ms even on ticks that see nothing pressed.
  EXPECT_THAT(fake->pause.pauses(), ElementsAre(800, 800, 800));
  // Three pauses of 800 ms each move the virtual clock to at least 2400.
  EXPECT_GE(clock.nowMs(), 2400);
  EXPECT_EQ(lit(), "........");
}

TEST_F(EngineTest, NeitherReactionChosenLightsNothingAndClearsNothing) {
  chooseNoReaction();
  soundOn();
  fake->controller.setScript(fakes::perRead({{4, 1}, {0, 1}}));
  nextTick();
  EXPECT_EQ(lit(), "........");
  EXPECT_EQ(state.CurrentSwitches, 4);
  // Panel 6 is lit by hand to show that later ticks do not clear it.
  panels[5]->setColor(QColor(0, 255, 255));
  runTicks(2);
  EXPECT_EQ(lit(), ".....1..");
  EXPECT_THAT(fake->sound.plays(), IsEmpty());
  EXPECT_THAT(fake->pause.pauses(), IsEmpty());
}

struct BranchCase {
  std::uint32_t buttons;
  bool holdPhase;
};

class HardToReleaseTickTest : public EngineTest,
                              public ::testing::WithParamInterface<BranchCase> {};

// In hard-to-release mode Timer1 is the cycle's release timer: every tick clears and
// turns the phase over, without reading the controller.
TEST_P(HardToReleaseTickTest, ClearsAndInvertsThePhaseOnly) {
  chooseHardToRelease(1);
  // As Timer2's tick does once it has seen a press; Timer1 then ticks before Timer2.
  Timer1.setEnabled(true);
  fake->controller.setScript(fakes::always(GetParam().buttons));
  state.CurrentSwitches = 4;
  panels[2]->setColor(QColor(0, 255, 255));
  state.IndicatorLatched = true;
  state.HoldPhase = GetParam().holdPhase;
  nextTick();
  EXPECT_EQ(lit(), "........");
  EXPECT_FALSE(state.IndicatorLatched);
  EXPECT_EQ(state.HoldPhase, !GetParam().holdPhase);
  // This tick never reads the controller, so the scripted buttons cannot affect the outcome.
  EXPECT_EQ(fake->controller.reads(), 0);
  EXPECT_EQ(state.CurrentSwitches, 4);
}

INSTANTIATE_TEST_SUITE_P(States, HardToReleaseTickTest,
                         ::testing::Values(BranchCase{0, false}, BranchCase{0, true},
                                           BranchCase{4, false}, BranchCase{1, true}));

TEST_F(EngineTest, PressInEventModeWithoutFilterLightsTwiceAroundTheLetGo) {
  startEventMode(9);
  fake->controller.setLogEachRead(true);
  fake->controller.setScript(fakes::perRead({{4, 3}, {0, 1}}));
  runTicks(2);
  // The event is sent first and the panel is lit with a sound; the wait then reads until the
  // let-go and plays the sound a second time, and later ticks read nothing and clear the panel.
  EXPECT_THAT(fake->log.texts(),
              ElementsAre("read 4", "keyDown 9", "keyUp 9", "Panel3 aqua", "sound 1.wav", "read 4",
                          "read 4", "read 0", "sound 1.wav", "read 0", "read 0", "Panel3 white"));
}

struct UnplugCase {
  const char* name;
  Mode mode;
  bool eventMode;
};

class UnplugTest : public EngineTest, public ::testing::WithParamInterface<UnplugCase> {};

// With reads that keep failing after a press, no wait loop may go on, and the panels end
// white: a failed read is nothing pressed.
TEST_P(UnplugTest, FailedReadsEndEveryWaitAndLeaveNothingLit) {
  choose(GetParam().mode);
  if (GetParam().eventMode) startEventMode(13);
  // Five reads see switch 1 and every read after them fails.
  fake->controller.setScript(fakes::perRead({{1, 5}, {Reading::failed(), 1}}));
  runUntil(3000);
  EXPECT_EQ(lit(), "........");
  EXPECT_FALSE(state.IndicatorLatched);
  // Failed reads leave the button field zeroed.
  EXPECT_EQ(state.JoyInfo.dwButtons, 0u);
}

INSTANTIATE_TEST_SUITE_P(Modes, UnplugTest,
                         ::testing::Values(UnplugCase{"Press", Mode::Press, false},
                                           UnplugCase{"PressEvent", Mode::Press, true},
                                           UnplugCase{"HoldTest", Mode::Tremor, false},
                                           UnplugCase{"HoldTestEvent", Mode::Tremor, true},
                                           UnplugCase{"Release", Mode::Release, false},
                                           UnplugCase{"ReleaseEvent", Mode::Release, true},
                                           UnplugCase{"HardToRelease", Mode::HardToRelease, false},
                                           UnplugCase{"HardToReleaseEvent", Mode::HardToRelease,
                                                      true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineTest, NoControllerAtAllNeverLightsAnything) {
  soundOn();
  // Every read fails, as if no controller were connected.
  fake->controller.setScript(fakes::always(Reading::failed()));
  runTicks(5);
  EXPECT_EQ(lit(), "........");
  EXPECT_EQ(state.CurrentSwitches, 0);
  EXPECT_EQ(state.JoyInfo.dwButtons, 0u);
  EXPECT_THAT(fake->sound.plays(), IsEmpty());
}

}  // namespace
}  // namespace engine_test
