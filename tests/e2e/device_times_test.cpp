// The program's own reader of the box's event node, beside the engine's: every change the
// box makes comes with the very time the box stamped it, with the machine loaded on
// purpose, while the panels still answer the box through SDL.

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/tester_case.h"
#include "tests/support/busy_loops.h"

using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;

namespace {

// Each change the program hands over is logged with its time at debug level.
class DeviceTimes : public TesterCase {
 protected:
  void SetUp() override {
    environment = {{u"QT_LOGGING_RULES"_s, u"buttons.debug=true"_s}};
    ASSERT_NO_FATAL_FAILURE(TesterCase::SetUp());
  }

  std::vector<std::string> changesLogged() const {
    std::vector<std::string> lines;
    std::istringstream log(tester->log());
    for (std::string line; std::getline(log, line);)
      if (line.starts_with("buttons: button ")) lines.push_back(line);
    return lines;
  }
};

std::string change(int button, bool down, std::int64_t atUs) {
  return "buttons: button " + std::to_string(button) + (down ? " down " : " up ") +
         std::to_string(atUs);
}

TEST_F(DeviceTimes, EveryChangeCarriesTheBoxsOwnTimeWhileTheMachineIsLoaded) {
  ASSERT_TRUE(waitUntil(
      [&] {
        return tester->log().find("buttons: device times from /dev/input/event42") !=
               std::string::npos;
      },
      20s))
      << tester->log();
  std::vector<std::string> expected;
  {
    const test_support::BusyLoops load(8);
    std::mt19937 random(34);
    std::uniform_int_distribution<int> holdMs(5, 300), gapMs(20, 400);
    for (int i = 0; i < 30; ++i) {
      const int button = std::vector{1, 2, 5}[i % 3];
      expected.push_back(change(button, true, box.press({button})));
      std::this_thread::sleep_for(std::chrono::milliseconds(holdMs(random)));
      expected.push_back(change(button, false, box.release({button})));
      std::this_thread::sleep_for(std::chrono::milliseconds(gapMs(random)));
    }
  }
  ASSERT_TRUE(waitUntil([&] { return changesLogged().size() >= expected.size(); }, 20s));
  EXPECT_EQ(changesLogged(), expected);

  // The engine lost nothing to the second reader.
  ASSERT_TRUE(tester->clickAndSeeChange(places::tremorBox));
  box.press({3});
  EXPECT_TRUE(tester->whenPanelShows(3, colors::aqua, 5s));
  box.release({3});
  EXPECT_TRUE(tester->whenPanelShows(3, colors::white, 5s));
}

TEST_F(DeviceTimes, FollowTheBoxUnpluggedAndPluggedIn) {
  ASSERT_TRUE(waitUntil([&] { return box.clientsWithClock() == 1; }, 20s));
  box.unplug();
  ASSERT_TRUE(waitUntil([&] { return box.clientsWithClock() == 0; }, 20s))
      << "the node was kept open once the box was gone:\n"
      << tester->log();
  box.plugIn();
  ASSERT_TRUE(waitUntil([&] { return box.clientsWithClock() == 1; }, 20s)) << tester->log();
  const std::int64_t down = box.press({4});
  const std::int64_t up = box.release({4});
  ASSERT_TRUE(waitUntil([&] { return changesLogged().size() >= 2; }, 20s)) << tester->log();
  EXPECT_EQ(changesLogged(), (std::vector{change(4, true, down), change(4, false, up)}));
}

}  // namespace
