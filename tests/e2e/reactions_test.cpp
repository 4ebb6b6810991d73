// How the panels answer the switch box in each reaction mode, chosen by clicks on the
// window, and what pulling the box's cable does.

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/e2e/tester_case.h"

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

std::chrono::milliseconds since(Clock::time_point start, Clock::time_point end) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(end - start);
}

// A fresh install has the tremor filter on; its hold test counts device reads, which
// take about 40 times longer under umockdev than on a real device, so these cases
// switch it off first, as a user trying other modes would.
class Reactions : public TesterCase {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(TesterCase::SetUp());
    ASSERT_TRUE(tester->clickAndSeeChange(places::tremorBox));
  }

  // From the press to the lit panel on the screen; nothing if it never lights.
  std::optional<std::chrono::milliseconds> pressAndTimeLighting(int button, int panel) {
    const auto pressed = Clock::now();
    box.press({button});
    const auto lit = tester->whenPanelShows(panel, colors::aqua, 5s);
    if (!lit) return std::nullopt;
    return since(pressed, *lit);
  }
};

using PressReaction = Reactions;

TEST_F(PressReaction, LightsThePressedSwitchsPanelWithin100MsAndClearsOnLetGo) {
  // The machine is shared: one slow try out of three is noise, three are a fault.
  std::vector<std::chrono::milliseconds> times;
  for (int attempt = 0; attempt < 3; ++attempt) {
    const auto time = pressAndTimeLighting(3, 3);
    ASSERT_TRUE(time) << "panel 3 never lit";
    times.push_back(*time);
    const auto panels = tester->panelColors();
    for (int n = 1; n <= 8; ++n) {
      if (n == 3) continue;
      EXPECT_EQ(panels[n - 1], colors::white) << "panel " << n;
    }

    box.release({3});
    EXPECT_TRUE(tester->whenPanelShows(3, colors::white, 5s)) << "still lit after the let-go";
    EXPECT_EQ(tester->panelsLitWithin(200ms), "");
  }
  EXPECT_LT(*std::min_element(times.begin(), times.end()), 100ms)
      << "fastest of " << times[0].count() << ", " << times[1].count() << ", " << times[2].count()
      << " ms";
}

struct Unlit {
  const char* name;
  std::vector<int> buttons;
};
void PrintTo(const Unlit& unlit, std::ostream* out) { *out << unlit.name; }

class PressesThatLightNothing : public Reactions, public testing::WithParamInterface<Unlit> {};

TEST_P(PressesThatLightNothing, LeaveEveryPanelWhite) {
  box.press(GetParam().buttons);
  EXPECT_EQ(tester->panelsLitWithin(700ms), "");
  box.release(GetParam().buttons);
  EXPECT_EQ(tester->panelsLitWithin(200ms), "");

  // The tester was listening all along: a single switch still lights.
  EXPECT_TRUE(pressAndTimeLighting(3, 3));
  box.release({3});
}

INSTANTIATE_TEST_SUITE_P(Buttons, PressesThatLightNothing,
                         testing::Values(Unlit{"TwoSwitchesAtOnce", {3, 5}},
                                         Unlit{"Button10", {10}}),
                         [](const auto& info) { return std::string(info.param.name); });

using ReleaseReaction = Reactions;

TEST_F(ReleaseReaction, LightsOnlyAfterTheLetGoAndClearsAbout800MsLater) {
  ASSERT_TRUE(tester->clickAndSeeChange(places::releaseReaction));

  box.press({3});
  // Longer than one 800 ms pause of an idle tick, so the press has been seen.
  EXPECT_EQ(tester->panelsLitWithin(1500ms), "") << "lit while still held";
  const auto letGo = Clock::now();
  box.release({3});
  const auto lit = tester->whenPanelShows(3, colors::aqua, 3s);
  ASSERT_TRUE(lit) << "never lit after the let-go";
  EXPECT_LT(since(letGo, *lit), 1000ms);
  const auto cleared = tester->whenPanelShows(3, colors::white, 5s);
  ASSERT_TRUE(cleared) << "never cleared";
  EXPECT_GE(since(*lit, *cleared), 600ms);
  EXPECT_LE(since(*lit, *cleared), 1600ms);
}

using HardToRelease = Reactions;

TEST_F(HardToRelease,
       HeldSwitchLightsGoesDarkAfterAbout700MsAndLightsAgainAfterAboutOneSecondMore) {
  ASSERT_TRUE(tester->clickAndSeeChange(places::hardToReleaseBox));

  const auto pressed = Clock::now();
  box.press({3});
  const auto lit = tester->whenPanelShows(3, colors::aqua, 3s);
  ASSERT_TRUE(lit) << "never lit";
  EXPECT_LT(since(pressed, *lit), 500ms) << "a 100 ms poll";
  const auto dark = tester->whenPanelShows(3, colors::white, 3s);
  ASSERT_TRUE(dark) << "stayed lit while held";
  const auto litAgain = tester->whenPanelShows(3, colors::aqua, 4s);
  ASSERT_TRUE(litAgain) << "never lit again while held";
  box.release({3});

  // 700 ms lit; then the wait of position 1 (one second) and up to two 100 ms polls.
  EXPECT_GE(since(*lit, *dark), 500ms);
  EXPECT_LE(since(*lit, *dark), 1100ms);
  EXPECT_GE(since(*lit, *litAgain), 1500ms);
  EXPECT_LE(since(*lit, *litAgain), 2400ms);
}

using Unplugging = Reactions;

TEST_F(Unplugging, WhileHeldInReleaseReactionNeitherHangsNorNeedsARestart) {
  ASSERT_TRUE(tester->clickAndSeeChange(places::releaseReaction));
  EXPECT_TRUE(screen.answersPing(tester->window(), 5s));

  box.press({3});
  // The tick that sees the press waits for the let-go without returning to the loop;
  // an idle tick's pause is only 800 ms.
  ASSERT_TRUE(waitUntil([&] { return !screen.answersPing(tester->window(), 1500ms); }, 10s))
      << "the press was never seen";

  box.unplug();
  EXPECT_TRUE(screen.answersPing(tester->window(), 5s)) << "hangs with the box gone";
  EXPECT_TRUE(tester->whenPanelShows(3, colors::white, 5s));

  box.plugIn();
  // The box is found again at some read after the uevent. Every try is a press held
  // through an idle tick's 800 ms pause, which would otherwise miss it.
  const bool litAgain = waitUntil(
      [&] {
        box.press({5});
        processEventsFor(1200ms);
        box.release({5});
        return tester->whenPanelShows(5, colors::aqua, 2s).has_value();
      },
      20s);
  EXPECT_TRUE(litAgain) << "no panel lights after the box came back";
  EXPECT_TRUE(screen.answersPing(tester->window(), 5s));
}

}  // namespace
