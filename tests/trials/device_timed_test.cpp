// Switch performance tests on the device's times, on the virtual clock: a scripted user's
// presses and let-gos queued as the reader thread queues them, handed over late as a busy
// GUI thread would, and each trial timed by the device's time all the same; the prompt
// shown when its wait is over without any read; a move made before the prompt's frame;
// repetition counts exact; and the 1 ms reads where the device gives no times.

#include <gmock/gmock.h>

#include <functional>
#include <map>
#include <memory>

#include "tests/engine/engine_on_window.h"
#include "tests/support/fakes/queued_button_events.h"
#include "trials/running_test.h"

namespace {

using results::Outcome;
using TestKind = results::Test;
using results::Trial;
using testing::ElementsAre;
using testing::ElementsAreArray;
using trials::Phase;

class DeviceTimedTest : public engine_test::EngineTest {
 protected:
  DeviceTimedTest() {
    events.setNowUs([this] { return clock.nowMs() * 1000; });
    // The state at the start, and what a 1 ms reader would see.
    fake->controller.setScript([this](std::int64_t, std::int64_t now) -> fakes::Reading {
      if (unpluggedAt >= 0 && now >= unpluggedAt) return fakes::Reading::failed();
      return held ? 1u << (kSwitch - 1) : 0u;
    });
  }

  void start(trials::TrialPlan plan, std::vector<std::int64_t> waitsMs) {
    waits = std::move(waitsMs);
    trials::TrialRun::Hooks hooks;
    hooks.showPrompt = [this](bool shown) {
      if (!shown) return;
      prompts.push_back(clock.nowMs());
      const std::size_t k = prompts.size() - 1;
      if (k < reactionMs.size() && reactionMs[k] >= 0) {
        move(clock.nowMs() + reactionMs[k], !restHeld);
        move(clock.nowMs() + reactionMs[k] + answerMs, restHeld);
      }
    };
    hooks.prompted = [this] { promptedAt.push_back(clock.nowMs()); };
    hooks.finished = [this] { finishedAt = clock.nowMs(); };
    hooks.controllerLost = [this] { lostAt.push_back(clock.nowMs()); };
    test = std::make_unique<trials::RunningTest>(fake->controller, &events, clock, kSwitch, plan,
                                                 window.holdReading(), hooks,
                                                 [this](std::int64_t lowest, std::int64_t) {
                                                   if (waits.empty()) return lowest;
                                                   const std::int64_t wait = waits.front();
                                                   waits.erase(waits.begin());
                                                   return wait;
                                                 });
  }

  // The switch changes at the device's time. The reader thread queues the change
  // queuedLateMs later (0: at once), and the GUI thread hands it over deliveryLateMs after.
  void move(std::int64_t atMs, bool down, std::int64_t queuedLateMs = 0) {
    moves.emplace(atMs, Move{down, queuedLateMs});
  }

  // Plays the moves and runs the clock until the condition holds, for ten minutes at most.
  void runUntil(const std::function<bool()>& done) {
    const std::int64_t cap = clock.nowMs() + 10 * 60 * 1000;
    while (!done() && clock.nowMs() < cap) {
      if (moves.empty()) {
        ASSERT_TRUE(clock.advanceToNextTick());
        continue;
      }
      const auto [atMs, next] = *moves.begin();
      moves.erase(moves.begin());
      clock.advance(std::max<std::int64_t>(0, atMs + next.queuedLateMs - clock.nowMs()));
      held = next.down;
      events.push({kSwitch - 1, next.down, atMs * 1000});
      // The GUI thread is busy: the change waits in the queue while time goes on.
      clock.sleep(deliveryLateMs);
      events.deliverPending();
    }
  }
  void runToTheEnd() {
    runUntil([this] { return finishedAt >= 0; });
    ASSERT_GE(finishedAt, 0) << "the test never finished";
  }
  const std::vector<Trial>& trialsOf() const { return test->run().trials(); }

  static constexpr int kSwitch = 3;
  fakes::QueuedButtonEvents events;
  bool held = false;
  bool restHeld = false;
  std::vector<std::int64_t> reactionMs;
  std::int64_t answerMs = 100;
  std::int64_t deliveryLateMs = 40;
  struct Move {
    bool down;
    std::int64_t queuedLateMs;
  };
  std::multimap<std::int64_t, Move> moves;
  std::vector<std::int64_t> waits;
  std::vector<std::int64_t> prompts, promptedAt;
  std::int64_t finishedAt = -1;
  std::int64_t unpluggedAt = -1;
  std::vector<std::int64_t> lostAt;
  std::unique_ptr<trials::RunningTest> test;
};

TEST_F(DeviceTimedTest, EachAnswerIsTimedByTheDeviceThoughHandedOverLate) {
  reactionMs = {250, 400, 310};
  start({TestKind::Activation, 3}, {2000, 5000, 3500});
  ASSERT_TRUE(test->deviceTimed());
  const std::int64_t readsAtStart = fake->controller.reads();
  runToTheEnd();
  EXPECT_THAT(trialsOf(), ElementsAre(Trial{Outcome::Timed, 250}, Trial{Outcome::Timed, 400},
                                      Trial{Outcome::Timed, 310}));
  // Each wait from the let-go as the device timed it, the prompt on time without a read;
  // its sound only once its time is taken.
  EXPECT_THAT(prompts, ElementsAre(2000, 2350 + 5000, 7850 + 3500));
  EXPECT_EQ(promptedAt, prompts);
  // The controller is read only to see that it is there: the main window's poll is held
  // still, and no read times a press.
  EXPECT_LE(fake->controller.reads() - readsAtStart, finishedAt / trials::kPresenceCheckMs + 1);
}

TEST_F(DeviceTimedTest, NoAnswerIsAMissAtTheLimitWithoutAnyChange) {
  reactionMs = {-1};
  start({TestKind::Activation, 1, 10000}, {2000});
  runToTheEnd();
  EXPECT_THAT(trialsOf(), ElementsAre(Trial{Outcome::Miss, 10000}));
  EXPECT_EQ(finishedAt, 2000 + 10000);
}

TEST_F(DeviceTimedTest, APressMadeBeforeThePromptButHandedOverAfterItIsAnAnticipation) {
  reactionMs = {-1, 200};
  // 10 ms before the prompt due at 2000, queued only after the prompt was shown.
  move(1990, true, 40);
  move(2100, false);
  start({TestKind::Activation, 1}, {2000, 3000});
  runToTheEnd();
  EXPECT_THAT(trialsOf(),
              ElementsAre(Trial{Outcome::Anticipation, 1990}, Trial{Outcome::Timed, 200}));
  EXPECT_THAT(prompts, ElementsAre(2000, 2100 + 3000));
}

TEST_F(DeviceTimedTest, ReleaseTimesTheLetGoOfTheSwitchHeldAtTheStart) {
  held = restHeld = true;
  reactionMs = {350};
  start({TestKind::Release, 1}, {3000});
  runToTheEnd();
  EXPECT_THAT(trialsOf(), ElementsAre(Trial{Outcome::Timed, 350}));
  EXPECT_THAT(prompts, ElementsAre(3000));
}

class RepetitionRate : public DeviceTimedTest, public testing::WithParamInterface<int> {};

TEST_P(RepetitionRate, CountsEveryPressOfTheRun) {
  const std::int64_t periodMs = 1000 / GetParam();
  deliveryLateMs = 15;
  // From 50 ms after the prompt at 2000 on, well past the run's 10 s.
  for (std::int64_t at = 2050; at < 2000 + 11000; at += periodMs) {
    move(at, true);
    move(at + periodMs / 2, false);
  }
  start({TestKind::Repetition, 1, 10000}, {2000});
  runToTheEnd();
  std::vector<Trial> expected;
  for (std::int64_t ms = 50; ms < 10000; ms += periodMs) expected.push_back({Outcome::Timed, ms});
  EXPECT_THAT(trialsOf(), ElementsAreArray(expected));
  // At the run's end, or as soon after as the busy GUI thread gets to it.
  EXPECT_GE(finishedAt, 2000 + 10000);
  EXPECT_LE(finishedAt, 2000 + 10000 + deliveryLateMs + 1);
}

INSTANTIATE_TEST_SUITE_P(FiveAndEightHertz, RepetitionRate, testing::Values(5, 8));

TEST_F(DeviceTimedTest, WithoutTheDevicesTimesTheControllerIsReadEveryMillisecond) {
  events.setDeviceTimed(false);
  start({TestKind::Activation, 1}, {2000});
  EXPECT_FALSE(test->deviceTimed());
  const std::int64_t reads = fake->controller.reads();
  clock.advance(100);
  EXPECT_GE(fake->controller.reads() - reads, 100);
  EXPECT_EQ(events.listenerCount(), 0u);
}

// The controller is read only to see that it is there: unplugged, the test ends within a
// tenth of a second, keeping nothing.
TEST_F(DeviceTimedTest, AControllerUnpluggedEndsTheTestAtTheNextLookForIt) {
  reactionMs = {250, -1};
  unpluggedAt = 2000 + 250 + 100 + 1000;
  start({TestKind::Activation, 2}, {2000, 3000});
  const std::int64_t readsAtStart = fake->controller.reads();
  runUntil([this] { return !lostAt.empty(); });
  ASSERT_EQ(lostAt.size(), 1u);
  EXPECT_GE(lostAt[0], unpluggedAt);
  EXPECT_LE(lostAt[0], unpluggedAt + trials::kPresenceCheckMs);
  EXPECT_THAT(trialsOf(), testing::IsEmpty());
  EXPECT_FALSE(test->running());
  EXPECT_EQ(events.listenerCount(), 0u);
  EXPECT_LE(fake->controller.reads() - readsAtStart, lostAt[0] / trials::kPresenceCheckMs + 1);
}

TEST_F(DeviceTimedTest, AControllerGoneAtTheStartEndsTheTestAtOnce) {
  unpluggedAt = 0;
  start({TestKind::Activation, 1}, {2000});
  clock.advance(10);
  EXPECT_THAT(lostAt, ElementsAre(1));
  EXPECT_FALSE(test->running());
}

TEST_F(DeviceTimedTest, StoppedTheTestStopsListening) {
  start({TestKind::Activation, 1}, {2000});
  EXPECT_EQ(events.listenerCount(), 1u);
  test->stop();
  EXPECT_EQ(events.listenerCount(), 0u);
  EXPECT_EQ(test->run().phase(), Phase::Idle);
}

}  // namespace
