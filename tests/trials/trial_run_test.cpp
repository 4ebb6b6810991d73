// Switch performance tests on the virtual clock, read by the test's own 1 ms reader from
// a scripted user: prompt times, answers, anticipations, misses, release and repetition,
// stopping half-way, and the main window held meanwhile: its timers still, options changed
// during the test in force afterwards.

#include <gmock/gmock.h>

#include <QWidget>

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "tests/engine/engine_on_window.h"
#include "trials/running_test.h"

namespace {

using results::Outcome;
using TestKind = results::Test;
using results::Trial;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;
using trials::Phase;

// A user who answers each prompt after a reaction time of their own, and may also press
// (or, holding, let go) at times they choose.
struct ScriptedUser {
  bool holdsAtRest = false;              // the release test's user holds the switch between prompts
  std::vector<std::int64_t> reactionMs;  // per prompt; -1: no answer
  std::int64_t answerMs = 100;           // how long an answer lasts
  std::vector<std::pair<std::int64_t, std::int64_t>> ownMoves;  // [from, to) in clock time
  std::vector<std::int64_t> promptsShown;

  // Each move turns the switch over for its time: a press, or a let-go when held.
  bool pressedAt(std::int64_t now) const {
    bool pressed = holdsAtRest;
    for (std::size_t k = 0; k < promptsShown.size() && k < reactionMs.size(); ++k) {
      if (reactionMs[k] < 0) continue;
      const std::int64_t from = promptsShown[k] + reactionMs[k];
      if (from <= now && now < from + answerMs) pressed = !pressed;
    }
    for (const auto& [from, to] : ownMoves)
      if (from <= now && now < to) pressed = !pressed;
    return pressed;
  }
};

class TrialRunTest : public engine_test::EngineTest {
 protected:
  TrialRunTest() {
    fake->controller.setScript([this](std::int64_t, std::int64_t now) -> fakes::Reading {
      if (unpluggedAt >= 0 && now >= unpluggedAt) return fakes::Reading::failed();
      return user.pressedAt(now) ? 1u << (kSwitch - 1) : 0u;
    });
  }

  void start(trials::TrialPlan plan, std::deque<std::int64_t> waitsMs) {
    startHolding(window, plan, std::move(waitsMs));
  }
  void startHolding(TKoroSwitch& held, trials::TrialPlan plan, std::deque<std::int64_t> waitsMs) {
    waits = std::move(waitsMs);
    trials::TrialRun::Hooks hooks;
    hooks.showPrompt = [this](bool shown) {
      if (shown)
        user.promptsShown.push_back(clock.nowMs());
      else
        promptsTakenAway.push_back(clock.nowMs());
    };
    hooks.finished = [this] { finishedAt = clock.nowMs(); };
    hooks.controllerLost = [this] { lostAt.push_back(clock.nowMs()); };
    test = std::make_unique<trials::RunningTest>(fake->controller, nullptr, clock, kSwitch, plan,
                                                 held.holdReading(), hooks,
                                                 [this](std::int64_t lowest, std::int64_t highest) {
                                                   waitBounds.emplace_back(lowest, highest);
                                                   if (waits.empty()) return lowest;
                                                   const std::int64_t wait = waits.front();
                                                   waits.pop_front();
                                                   return wait;
                                                 });
  }
  // Runs the clock until the test has finished, or fails after a long while.
  void runToTheEnd() {
    const std::int64_t cap = clock.nowMs() + 10 * 60 * 1000;
    while (finishedAt < 0 && clock.nowMs() < cap) ASSERT_TRUE(clock.advanceToNextTick());
    ASSERT_GE(finishedAt, 0) << "the test never finished";
  }
  const std::vector<Trial>& trialsOf() const { return test->run().trials(); }
  std::vector<std::string> panelChanges() const {
    return fake->log.texts(
        {"Panel1", "Panel2", "Panel3", "Panel4", "Panel5", "Panel6", "Panel7", "Panel8"});
  }

  static constexpr int kSwitch = 3;
  ScriptedUser user;
  std::deque<std::int64_t> waits;
  std::vector<std::pair<std::int64_t, std::int64_t>> waitBounds;
  std::vector<std::int64_t> promptsTakenAway;
  std::int64_t finishedAt = -1;
  std::int64_t unpluggedAt = -1;
  std::vector<std::int64_t> lostAt;
  std::unique_ptr<trials::RunningTest> test;
};

TEST_F(TrialRunTest, ActivationTimesEachPressFromItsPromptAfterARandomWait) {
  user.reactionMs = {250, 400, 310};
  start({TestKind::Activation, 3}, {2000, 5000, 3500});
  runToTheEnd();
  // The first read at 1 ms starts the first wait; each later wait starts at the let-go.
  EXPECT_THAT(user.promptsShown, ElementsAre(1 + 2000, 2351 + 5000, 7851 + 3500));
  EXPECT_THAT(promptsTakenAway, ElementsAre(2251, 7751, 11661));
  EXPECT_THAT(trialsOf(), ElementsAre(Trial{Outcome::Timed, 250}, Trial{Outcome::Timed, 400},
                                      Trial{Outcome::Timed, 310}));
  EXPECT_EQ(finishedAt, 11661);
  EXPECT_THAT(waitBounds, ElementsAreArray(
                              std::vector<std::pair<std::int64_t, std::int64_t>>(3, {2000, 5000})));
  EXPECT_FALSE(test->running());
}

TEST_F(TrialRunTest, APressBeforeThePromptIsCountedAndTheTrialRunAgain) {
  user.reactionMs = {200, 300};
  // During the second wait, which began at 2301: a press 1200 ms into it.
  user.ownMoves = {{3501, 3600}};
  start({TestKind::Activation, 2}, {2000, 4000, 2500});
  runToTheEnd();
  EXPECT_THAT(trialsOf(),
              ElementsAre(Trial{Outcome::Timed, 200}, Trial{Outcome::Anticipation, 1200},
                          Trial{Outcome::Timed, 300}));
  EXPECT_EQ(test->run().trialsDone(), 2);
  // No prompt for the anticipated wait; the trial's new wait began at the let-go.
  EXPECT_THAT(user.promptsShown, ElementsAre(2001, 3600 + 2500));
}

TEST_F(TrialRunTest, NoPressWithinTheLimitIsAMissAndTheNextTrialFollows) {
  user.reactionMs = {-1, 180};
  start({TestKind::Activation, 2, 10000}, {2000, 3000});
  runToTheEnd();
  EXPECT_THAT(trialsOf(), ElementsAre(Trial{Outcome::Miss, 10000}, Trial{Outcome::Timed, 180}));
  EXPECT_THAT(promptsTakenAway.front(), 2001 + 10000);
  // The let-go is seen at the read after the miss.
  EXPECT_THAT(user.promptsShown, ElementsAre(2001, 12002 + 3000));
}

TEST_F(TrialRunTest, ReleaseTimesTheLetGoOfAHeldSwitch) {
  user.holdsAtRest = true;
  user.reactionMs = {350, 520};
  // Let go too early in the first wait: an anticipation; held again from 1500.
  user.ownMoves = {{1000, 1500}};
  start({TestKind::Release, 2}, {3000, 3000, 2000});
  runToTheEnd();
  EXPECT_THAT(trialsOf(), ElementsAre(Trial{Outcome::Anticipation, 999}, Trial{Outcome::Timed, 350},
                                      Trial{Outcome::Timed, 520}));
  EXPECT_THAT(user.promptsShown, ElementsAre(1500 + 3000, 4850 + 100 + 2000));
}

TEST_F(TrialRunTest, ReleaseWaitsForTheSwitchToBeHeld) {
  user.reactionMs = {300};
  // Nobody holds the switch until 4000.
  user.ownMoves = {{4000, 1'000'000}};
  start({TestKind::Release, 1}, {2000});
  clock.advance(3000);
  EXPECT_EQ(test->run().phase(), Phase::Hold);
  EXPECT_THAT(user.promptsShown, IsEmpty());
  runToTheEnd();
  EXPECT_THAT(user.promptsShown, ElementsAre(4000 + 2000));
}

TEST_F(TrialRunTest, RepetitionCountsThePressesOfTheRunAfterTheStartPrompt) {
  user.answerMs = 60;
  // Presses every 150 ms from 100 ms after the prompt at 2001, on until well after the run.
  for (std::int64_t at = 2001 + 100; at < 2001 + 12000; at += 150)
    user.ownMoves.push_back({at, at + 60});
  start({TestKind::Repetition, 1, 10000}, {2000});
  runToTheEnd();
  std::vector<Trial> expected;
  for (std::int64_t ms = 100; ms < 10000; ms += 150) expected.push_back({Outcome::Timed, ms});
  EXPECT_THAT(trialsOf(), ElementsAreArray(expected));
  EXPECT_EQ(finishedAt, 2001 + 10000);
  EXPECT_THAT(promptsTakenAway, ElementsAre(2001 + 10000));
}

TEST_F(TrialRunTest, StoppedHalfWayNothingIsKeptAndThePromptGoes) {
  user.reactionMs = {250, -1};
  start({TestKind::Activation, 3}, {2000, 2000});
  // Stopped while the second prompt waits for an answer.
  clock.advance(2251 + 100 + 2000 + 500);
  ASSERT_EQ(test->run().phase(), Phase::Prompted);
  ASSERT_EQ(test->run().trials().size(), 1u);
  test->stop();
  EXPECT_THAT(trialsOf(), IsEmpty());
  EXPECT_EQ(test->run().phase(), Phase::Idle);
  EXPECT_THAT(promptsTakenAway, ElementsAre(2251, clock.nowMs()));
  EXPECT_FALSE(test->running());
  const std::int64_t reads = fake->controller.reads();
  clock.advance(20000);
  EXPECT_EQ(finishedAt, -1);
  EXPECT_THAT(user.promptsShown.size(), 2u);
  // Only the main window reads on, at its own pace.
  EXPECT_LT(fake->controller.reads() - reads, 20000 / 10 + 2);
}

// Unplugged, the controller gives no switch state: the test ends there, keeping nothing
// and saying so, rather than counting the prompts left as misses.
TEST_F(TrialRunTest, AControllerUnpluggedEndsTheTestWithNothingKept) {
  struct Unplugged {
    const char* when;
    std::int64_t atMs;
    Phase phase;
  };
  for (const Unplugged& c :
       {Unplugged{"waiting for the first prompt", 1500, Phase::Waiting},
        Unplugged{"at the second prompt", 2251 + 100 + 2000 + 300, Phase::Prompted}}) {
    SCOPED_TRACE(c.when);
    user = ScriptedUser{};
    user.reactionMs = {250, -1, -1};
    promptsTakenAway.clear();
    lostAt.clear();
    finishedAt = -1;
    unpluggedAt = clock.nowMs() + c.atMs;
    const std::int64_t started = clock.nowMs();
    start({TestKind::Activation, 3}, {2000, 2000, 2000});
    clock.advance(c.atMs - 1);
    ASSERT_EQ(test->run().phase(), c.phase);
    clock.advance(20000);
    EXPECT_THAT(lostAt, ElementsAre(unpluggedAt));
    EXPECT_THAT(trialsOf(), IsEmpty());
    EXPECT_EQ(test->run().phase(), Phase::Idle);
    EXPECT_EQ(finishedAt, -1);
    EXPECT_FALSE(test->running());
    if (c.phase == Phase::Prompted) {
      EXPECT_EQ(promptsTakenAway.back(), unpluggedAt);
    }
    EXPECT_LT(user.promptsShown.size(), 3u) << "started at " << started;
    test.reset();
    unpluggedAt = -1;
  }
}

// The main window's timers in each mode of the tester, before, during and after a test
// that finishes or is stopped.
struct TimerCase {
  engine_test::Mode mode;
  bool stopped;
};

class TimersHeldTest : public TrialRunTest, public testing::WithParamInterface<TimerCase> {};

TEST_P(TimersHeldTest, AreStillDuringTheTestAndGivenBackExactly) {
  choose(GetParam().mode);
  runTicks(3);
  struct State {
    int interval;
    bool enabled;
    bool operator==(const State&) const = default;
  };
  const auto stateOf = [](const ui::Timer& t) { return State{t.interval(), t.enabled()}; };
  const State timer1 = stateOf(window.Timer1), timer2 = stateOf(window.Timer2);
  fake->log.clear();

  user.reactionMs = {300, 300};
  start({TestKind::Activation, 2}, {2000, 2000});
  EXPECT_TRUE(window.Timer1.held());
  EXPECT_TRUE(window.Timer2.held());
  if (GetParam().stopped) {
    clock.advance(2500);
    test->stop();
  } else {
    runToTheEnd();
  }
  // The switch was pressed twice, and the main window never saw it.
  EXPECT_THAT(panelChanges(), IsEmpty());
  EXPECT_EQ(stateOf(window.Timer1), timer1);
  EXPECT_EQ(stateOf(window.Timer2), timer2);
  EXPECT_FALSE(window.Timer1.held());
  EXPECT_FALSE(window.Timer2.held());
  // And they run again as before: the main window reads the controller once more.
  const std::int64_t reads = fake->controller.reads();
  runUntil(clock.nowMs() + 1500);
  EXPECT_GT(fake->controller.reads(), reads);
}

INSTANTIATE_TEST_SUITE_P(Modes, TimersHeldTest,
                         testing::Values(TimerCase{engine_test::Mode::Press, false},
                                         TimerCase{engine_test::Mode::Press, true},
                                         TimerCase{engine_test::Mode::Tremor, false},
                                         TimerCase{engine_test::Mode::Release, true},
                                         TimerCase{engine_test::Mode::HardToRelease, false},
                                         TimerCase{engine_test::Mode::HardToRelease, true}));

// What the main window does after a test, in a line: its timers, the engine's flags and
// each option control as it is shown.
std::string windowState(TKoroSwitch& w) {
  std::string text = "Timer1 " + std::to_string(w.Timer1.interval()) +
                     (w.Timer1.enabled() ? " on" : " off") + (w.Timer1.held() ? " held" : "") +
                     ", Timer2 " + std::to_string(w.Timer2.interval()) +
                     (w.Timer2.enabled() ? " on" : " off") + (w.Timer2.held() ? " held" : "") +
                     ", filter " + (w.SwitchState.TremorFilterOn ? "on" : "off") + ", hold phase " +
                     (w.SwitchState.HoldPhase ? "on" : "off");
  const std::pair<const char*, ui::Control*> controls[] = {
      {"press", &w.OshiteHannouRadioButton}, {"release", &w.HanasiteHannouRadioButton},
      {"tremor", &w.TebureChkBox},           {"tremor bar", &w.TebureBar},
      {"hard", &w.HanasenaiChkBox},          {"hard bar", &w.HanasenaiBar}};
  for (const auto& [name, control] : controls)
    text += std::string(", ") + name + (control->widget()->isEnabled() ? " enabled" : " disabled");
  const engine::ReactionSettings options = w.reactionSettings();
  text += ", reaction " + std::to_string(int(options.reaction)) + ", tremor " +
          std::to_string(options.tremorFilter) + "@" + std::to_string(options.tremorPosition) +
          ", hard " + std::to_string(options.hardToRelease) + "@" +
          std::to_string(options.hardToReleasePosition);
  return text;
}

engine::ReactionSettings withOptions(std::function<void(engine::ReactionSettings&)> change) {
  engine::ReactionSettings options;
  change(options);
  return options;
}

// Options set while a test runs (by another page of the record window, as the user cannot):
// afterwards the held window is as a twin given the same options once the test was over,
// and the test's times are those of the user.
TEST_F(TrialRunTest, OptionsChangedDuringATestAreInForceAfterIt) {
  using Reaction = engine::ReactionSettings::Reaction;
  using Options = engine::ReactionSettings;
  const Options press;
  const Options tremor = withOptions([](Options& o) { o.tremorFilter = true; });
  const Options hard = withOptions([](Options& o) { o.hardToRelease = true; });
  const Options release = withOptions([](Options& o) { o.reaction = Reaction::OnRelease; });
  const struct {
    const char* name;
    Options before, during;
  } table[] = {
      {"press to release", press, release},
      {"press to tremor filter at 3", press,
       withOptions([](Options& o) { o.tremorFilter = true, o.tremorPosition = 3; })},
      {"press to hard-to-release at 2", press,
       withOptions([](Options& o) { o.hardToRelease = true, o.hardToReleasePosition = 2; })},
      {"tremor filter off", tremor, press},
      {"tremor bar to 4", tremor,
       withOptions([](Options& o) { o.tremorFilter = true, o.tremorPosition = 4; })},
      {"hard-to-release off", hard, press},
      {"hard-to-release to tremor filter", hard,
       withOptions([](Options& o) { o.tremorFilter = true, o.tremorPosition = 2; })},
      {"release to press", release, press},
  };
  // The fixture's own window stays out of it.
  const auto fixtureWindowQuiet = window.holdReading();
  for (const auto& row : table) {
    SCOPED_TRACE(row.name);
    // The last row's user has let go, and presses only when prompted.
    user = ScriptedUser{};
    user.reactionMs = {300, 300};
    // The held window reads the switch box the test reads; its twin one of its own, and
    // is kept from reading meanwhile too: with nothing pressed, a release reaction
    // pauses the clock at every tick.
    engine_test::DesignedProgramFolder heldFolder, twinFolder;
    fakes::FakePlatform twinFake{clock};
    TKoroSwitch held{fake->services(), heldFolder.path()};
    TKoroSwitch twin{twinFake.services(), twinFolder.path()};
    held.applySettings(row.before);
    twin.applySettings(row.before);
    clock.advance(50);
    finishedAt = -1;
    auto twinQuiet = twin.holdReading();
    startHolding(held, {TestKind::Activation, 2}, {2000, 2000});
    clock.advance(2200);
    held.applySettings(row.during);
    EXPECT_TRUE(held.Timer1.held());
    EXPECT_TRUE(held.Timer2.held());
    runToTheEnd();
    twinQuiet.reset();
    twin.applySettings(row.during);
    EXPECT_THAT(trialsOf(), ElementsAre(Trial{Outcome::Timed, 300}, Trial{Outcome::Timed, 300}));
    EXPECT_EQ(windowState(held), windowState(twin));
    test.reset();
  }
}

TEST(RandomWait, StaysWithinItsBoundsAndReachesBoth) {
  std::int64_t lowest = 1'000'000, highest = 0;
  for (int draw = 0; draw < 20000; ++draw) {
    const std::int64_t wait = trials::randomWait(2000, 2010);
    lowest = std::min(lowest, wait);
    highest = std::max(highest, wait);
  }
  EXPECT_EQ(lowest, 2000);
  EXPECT_EQ(highest, 2010);
}

}  // namespace
