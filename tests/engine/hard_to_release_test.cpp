// The hard-to-release cycle: Timer2 polls, Timer1 is the release timer, on the virtual
// clock with a controller whose button word follows virtual time.

#include <gmock/gmock.h>

#include "tests/engine/engine_on_window.h"

namespace engine_test {
namespace {

using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::Ge;
using ::testing::Le;

using Changes = std::vector<std::pair<std::int64_t, std::string>>;

// Keeps, in log order, the times at which the change had the given value; for example, the "aqua"
// times of Panel1 are its lightings.
std::vector<std::int64_t> timesOf(const Changes& changes, const std::string& value) {
  std::vector<std::int64_t> out;
  for (const auto& [at, v] : changes)
    if (v == value) out.push_back(at);
  return out;
}

class HoldTimelineTest : public EngineTest, public ::testing::WithParamInterface<int> {};

TEST_P(HoldTimelineTest, HeldSwitchReactsOnceEveryLitTimePlusWaitingTime) {
  const int p = GetParam();
  chooseHardToRelease(p);
  soundOn();
  fake->controller.setScript(fakes::overTime({{50, 1}}));
  // A cycle lasts at most 900 + 1000·p ms, so running to 100 plus three cycles yields at least
  // three lightings; for p = 1 that is 5800 ms.
  runUntil(100 + 3 * (900 + 1000 * p));

  const Changes panel1 = changesOf("Panel1");
  const auto lit = timesOf(panel1, "aqua");
  const auto dark = timesOf(panel1, "white");
  ASSERT_GE(lit.size(), 3u);
  // The run can end while the last lighting is still lit, so there may be one dark time fewer than
  // lit times.
  ASSERT_GE(dark.size(), lit.size() - 1);
  EXPECT_EQ(lit[0], 100) << "lit at the first Timer2 tick that sees the press";
  for (std::size_t k = 0; k < lit.size(); ++k) {
    if (k < dark.size()) {
      EXPECT_EQ(dark[k] - lit[k], 700) << "lighting " << k;
    }
    if (k + 1 < lit.size()) {
      // Each gap is the 700 ms lit time plus the p-second waiting time, with 200 ms allowed for
      // tick alignment; for p = 11 that is 11700 to 11900 ms.
      EXPECT_THAT(lit[k + 1] - lit[k], AllOf(Ge(700 + 1000 * p), Le(900 + 1000 * p)))
          << "lighting " << k + 1;
    }
  }
  EXPECT_EQ(fake->sound.plays().size(), lit.size()) << "one sound per lighting";
  for (const auto& [at, v] : changesOf("Panel2")) ADD_FAILURE() << "Panel2 " << v << " at " << at;
}

TEST_P(HoldTimelineTest, AfterTheLetGoTheNextPressIsShownAtOnce) {
  const int p = GetParam();
  chooseHardToRelease(p);
  // The switch is pressed at 50, let go at 1000 and pressed again at 1250.
  fake->controller.setScript(fakes::overTime({{50, 1}, {1000, 0}, {1250, 1}}));
  runUntil(1100);
  EXPECT_FALSE(state.HoldPhase) << "a tick that sees nothing resets the phase";
  runUntil(1400);
  const auto lit = timesOf(changesOf("Panel1"), "aqua");
  ASSERT_EQ(lit.size(), 2u);
  EXPECT_THAT(lit[1], AllOf(Ge(1250), Le(1350)));
  // This runs far enough past the second lighting to see Timer1 clear it 700 ms later.
  runUntil(lit[1] + 800);
  EXPECT_EQ(timesOf(changesOf("Panel1"), "white").back(), lit[1] + 700);
}

INSTANTIATE_TEST_SUITE_P(Positions, HoldTimelineTest, ::testing::Values(1, 11));

TEST_F(EngineTest, PressJustAfterTheReleaseTimerTurnedThePhaseWaitsTheWaitingTime) {
  chooseHardToRelease(1);
  // Lit at 100, let go at 450; the new press arrives just before Timer1's tick at 800.
  fake->controller.setScript(fakes::overTime({{50, 1}, {450, 0}, {750, 1}}));
  runUntil(2200);
  const Changes panel1 = changesOf("Panel1");
  const auto lit = timesOf(panel1, "aqua");
  ASSERT_EQ(lit.size(), 2u);
  EXPECT_EQ(lit[0], 100);
  EXPECT_EQ(timesOf(panel1, "white").front(), 800);
  // The switch was let go at 450, yet the press at 750 is lit only after the one-second waiting
  // time, as if the switch had been held.
  EXPECT_THAT(lit[1], AllOf(Ge(1800), Le(2000))) << "shown only after the waiting time";
}

TEST_F(EngineTest, LetGoAndPressAgainWithinTheLitTimeKeepsTheRunningPeriod) {
  chooseHardToRelease(1);
  soundOn();
  fake->controller.setScript(fakes::overTime({{50, 1}, {250, 0}, {350, 1}}));
  runUntil(2200);
  const Changes panel1 = changesOf("Panel1");
  const auto lit = timesOf(panel1, "aqua");
  ASSERT_GE(lit.size(), 2u);
  EXPECT_EQ(lit[0], 100);
  EXPECT_EQ(timesOf(panel1, "white").front(), 800) << "the 700 ms period was not restarted";
  // The press seen again at 400 comes while the panel is lit, so the next lighting still follows
  // the held-switch timeline.
  EXPECT_THAT(lit[1], AllOf(Ge(1800), Le(2000))) << "a switch still held waits the p seconds";
  EXPECT_EQ(fake->log.timed({"sound"}).front(), "100 sound 1.wav");
  EXPECT_EQ(fake->log.texts({"sound"}).size(), 2u) << "no sound for the press again at 400";
}

TEST_F(EngineTest, PressWhileTheReleaseTimerRunsAt700GoesDarkAtItsNextTick) {
  chooseHardToRelease(1);
  // Lit at 100 and let go; Timer1 goes on at 700 ms (800, 1500, ...).
  fake->controller.setScript(fakes::overTime({{50, 1}, {250, 0}, {1250, 1}}));
  runUntil(1600);
  // Timer1 keeps its 700 ms rhythm, so the press seen by the tick at 1300 is cleared at Timer1's
  // 1500 tick after only 200 ms.
  EXPECT_THAT(changesOf("Panel1"),
              ElementsAre(std::pair<std::int64_t, std::string>{100, "aqua"},
                          std::pair<std::int64_t, std::string>{800, "white"},
                          std::pair<std::int64_t, std::string>{1300, "aqua"},
                          std::pair<std::int64_t, std::string>{1500, "white"}));
}

TEST_F(EngineTest, DifferentSwitchWhileLatchedChangesTheWordButLightsNothing) {
  chooseHardToRelease(1);
  fake->controller.setScript(fakes::overTime({{50, 1}, {250, 2}}));
  runUntil(300);
  // The new word is stored while Panel1 stays the only lit panel.
  EXPECT_EQ(state.CurrentSwitches, 2);
  EXPECT_EQ(lit(), "1.......");
  runUntil(2200);
  EXPECT_EQ(timesOf(changesOf("Panel1"), "white").front(), 800);
  const auto lit2 = timesOf(changesOf("Panel2"), "aqua");
  ASSERT_EQ(lit2.size(), 1u);
  EXPECT_THAT(lit2[0], AllOf(Ge(1800), Le(2000)));
}

TEST_F(EngineTest, EventModeSendsEveryPressAtOnceWhateverThePhase) {
  chooseHardToRelease(1);
  startEventMode(13);
  // Each press lasts three reads: the tick that sees it waits inside for the let-go.
  // The second comes while the panel is lit, the last two while the waiting time runs.
  fake->controller.setScript(
      fakes::pressesOfReads({{50, 1, 3}, {300, 1, 3}, {750, 1, 3}, {850, 1, 3}}));
  runUntil(1100);
  EXPECT_THAT(fake->log.timed({"keyDown"}),
              ElementsAre("100 keyDown 13", "300 keyDown 13", "800 keyDown 13", "900 keyDown 13"));
  EXPECT_THAT(fake->log.timed({"sound"}), ElementsAre("100 sound 1.wav"))
      << "no second sound while latched, none while the waiting time runs";
  EXPECT_THAT(fake->log.timed({"Panel1"}), ElementsAre("100 Panel1 aqua", "800 Panel1 white"));
}

TEST_F(EngineTest, EventModeTickWaitsForTheLetGoBeforeLighting) {
  chooseHardToRelease(1);
  startEventMode(9);
  fake->controller.setLogEachRead(true);
  fake->controller.setScript(fakes::pressesOfReads({{50, 1, 3}}));
  runUntil(100);
  EXPECT_THAT(fake->log.timed(),
              ElementsAre("100 read 1", "100 keyDown 9", "100 keyUp 9", "100 read 1", "100 read 1",
                          "100 read 0", "100 Panel1 aqua", "100 sound 1.wav", "100 read 0"));
  // The four reads logged after keyUp are counted; the tick's own read before the event is not.
  EXPECT_EQ(state.PollCount, 4) << "counted from 0 by the wait after the event";
}

struct TimerRuleCase {
  bool restartOnEverySet;
  bool goesDark;
};

class TimerRuleTest : public EngineTest, public ::testing::WithParamInterface<TimerRuleCase> {};

// Timer2 sets Timer1's interval at every tick that sees the held switch. Only because an
// unchanged interval does not restart the timer does Timer1 ever get to clear the panel.
TEST_P(TimerRuleTest, HeldSwitchGoesDarkOnlyIfUnchangedIntervalsKeepThePeriod) {
  restartTimer1OnEverySet = GetParam().restartOnEverySet;
  chooseHardToRelease(1);
  fake->controller.setScript(fakes::overTime({{50, 1}}));
  runUntil(10000);
  const auto dark = timesOf(changesOf("Panel1"), "white");
  if (GetParam().goesDark) {
    ASSERT_FALSE(dark.empty());
    // 800 is the first lighting at 100 plus the 700 ms lit time.
    EXPECT_EQ(dark.front(), 800);
  } else {
    EXPECT_TRUE(dark.empty());
    // With Timer1 restarted at each set, Panel1 stays aqua through the whole ten seconds.
    EXPECT_EQ(lit(), "1.......");
  }
}

INSTANTIATE_TEST_SUITE_P(Timers, TimerRuleTest,
                         ::testing::Values(TimerRuleCase{false, true}, TimerRuleCase{true, false}));

}  // namespace
}  // namespace engine_test
