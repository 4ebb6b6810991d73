// What the engine tells its observer, in each mode, from scripted controller words on the
// virtual clock; and the record it feeds.

#include <gmock/gmock.h>

#include "record/switch_figures.h"
#include "record/switch_record.h"
#include "tests/engine/engine_on_window.h"

namespace engine_test {
namespace {

using ::testing::ElementsAreArray;

// Writes each call as a line, stamped with the virtual time; panels going dark are left
// out, as every idle tick clears them.
class ObserverLog final : public engine::SwitchObserver {
 public:
  explicit ObserverLog(const ui::VirtualClock& clock) : clock_(clock) {}
  void switchesChanged(std::int32_t switches, const engine::ReactionSettings&) override {
    add("word " + std::to_string(switches));
  }
  void panelLit(int index) override { add("lit " + std::to_string(index + 1)); }
  void panelsCleared() override { ++clears; }
  void holdTestStarted() override { add("hold"); }
  void holdTestEnded(std::int64_t reads, bool held) override {
    add((held ? "held " : "let go ") + std::to_string(reads));
  }
  void eventSent(std::uint8_t key) override { add("event " + std::to_string(key)); }

  std::vector<std::string> lines;
  int clears = 0;

 private:
  void add(const std::string& line) {
    // A line repeated at once (a panel lit again at each tick) is kept once.
    const std::string stamped = std::to_string(clock_.nowMs()) + " " + line;
    if (lines.empty() || lines.back() != stamped) lines.push_back(stamped);
  }
  const ui::VirtualClock& clock_;
};

struct ObserverCase {
  const char* name;
  Mode mode;
  std::uint8_t eventKey;  // 0: no event mode
  fakes::ScriptedController::Script script;
  std::int64_t runUntilMs;
  std::vector<std::string> lines;
};

class ObserverTest : public EngineTest, public ::testing::WithParamInterface<ObserverCase> {
 protected:
  ObserverTest() { window.observeSwitches(log); }
  ObserverLog log{clock};
};

TEST_P(ObserverTest, SeesExactlyWhatHappened) {
  const ObserverCase& c = GetParam();
  choose(c.mode);
  if (c.eventKey != 0) startEventMode(c.eventKey);
  fake->controller.setScript(c.script);
  runUntil(c.runUntilMs);
  EXPECT_THAT(log.lines, ElementsAreArray(c.lines));
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ObserverTest,
    ::testing::Values(
        // The panel is shown again at every tick the switch is held.
        ObserverCase{"Press",
                     Mode::Press,
                     0,
                     fakes::overTime({{15, 4}, {45, 0}}),
                     80,
                     {"20 word 4", "20 lit 3", "30 lit 3", "40 lit 3", "50 word 0"}},
        ObserverCase{"TwoSwitchesTogether",
                     Mode::Press,
                     0,
                     fakes::overTime({{15, 1}, {25, 3}, {35, 2}, {45, 0}}),
                     80,
                     {"20 word 1", "20 lit 1", "30 word 3", "40 word 2", "40 lit 2", "50 word 0"}},
        // The hold test reads while the clock stands: its changes carry the tick's time.
        ObserverCase{"TremorPass",
                     Mode::Tremor,
                     0,
                     fakes::perRead({{0, 1}, {1, 1 + 40000 + 5}, {0, 1}}),
                     40,
                     {"20 word 1", "20 hold", "20 held 40000", "20 lit 1", "30 hold", "30 word 0",
                      "30 let go 5"}},
        ObserverCase{"TremorReject",
                     Mode::Tremor,
                     0,
                     fakes::perRead({{0, 1}, {1, 1 + 300}, {0, 1}}),
                     40,
                     {"20 word 1", "20 hold", "20 word 0", "20 let go 301"}},
        // The idle tick at 10 ms pauses 800 ms; the late tick that follows at once sees the
        // press and waits for its let-go.
        ObserverCase{"Release",
                     Mode::Release,
                     0,
                     fakes::perRead({{0, 1}, {2, 3}, {0, 1}}),
                     830,
                     {"810 word 2", "810 word 0", "810 lit 2"}},
        // Hard-to-release: lit at the first Timer2 tick; held on, the latch keeps it.
        ObserverCase{"HardToReleaseLatched",
                     Mode::HardToRelease,
                     0,
                     fakes::overTime({{50, 1}, {650, 0}}),
                     1000,
                     {"100 word 1", "100 lit 1", "700 word 0"}},
        ObserverCase{"EventModePress",
                     Mode::Press,
                     9,
                     fakes::perRead({{0, 1}, {4, 3}, {0, 1}}),
                     30,
                     // Without the filter the indicator runs twice, around the let-go.
                     {"20 word 4", "20 event 9", "20 lit 3", "20 word 0", "20 lit 3"}},
        ObserverCase{
            "EventModeTremorClick",
            Mode::Tremor,
            1,
            fakes::perRead({{0, 1}, {8, 40001}, {0, 1}}),
            30,
            {"20 word 8", "20 hold", "20 held 40000", "20 event 1", "20 lit 4", "20 word 0"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineTest, ReadsAreTheSameWithAnObserver) {
  ObserverLog log{clock};
  window.observeSwitches(log);
  chooseTremorFilter(2);
  fake->controller.setScript(fakes::perRead({{0, 1}, {1, 100000}, {0, 1}}));
  runUntil(60);
  // Ticks at 20, 40 and 60 ms (the filter's period at position 2), each of one read, and
  // the hold tests the last two start: the whole count, then up to the let-go.
  EXPECT_EQ(fake->controller.reads(), 1 + (1 + 80000) + (1 + 19999));
  EXPECT_GT(log.clears, 0);
}

TEST_F(EngineTest, TheRecordKeepsThePressesItIsTold) {
  record::SwitchRecord record{[this] { return std::chrono::milliseconds(clock.nowMs()); }};
  window.observeSwitches(record);
  chooseTremorFilter(1);
  // A tap of one read, then a press held through the hold test and let go at 200 ms.
  fake->controller.setScript([](std::int64_t read, std::int64_t nowMs) -> fakes::Reading {
    if (read == 1 || read == 2) return 2;
    return nowMs >= 50 && nowMs < 200 ? 2 : 0;
  });
  runUntil(300);
  ASSERT_EQ(record.presses().size(), 2u);
  const record::Press& tap = *record.presses().find(1);
  const record::Press& held = *record.presses().find(2);
  EXPECT_EQ(tap.outcome(), record::Outcome::TapRejected);
  EXPECT_EQ(held.outcome(), record::Outcome::Lit);
  EXPECT_EQ(held.switchIndex(), 1);
  EXPECT_EQ(held.held(), record::Duration(std::chrono::milliseconds(150)));
  EXPECT_TRUE(held.settings.tremorFilter);
  const auto figures = record.figures().figures();
  ASSERT_EQ(figures.size(), 1u);
  EXPECT_EQ(figures[0].presses, 2u);
  EXPECT_EQ(figures[0].rejectedTaps, 1u);
  EXPECT_EQ(figures[0].reactions, 1u);
}

}  // namespace
}  // namespace engine_test
