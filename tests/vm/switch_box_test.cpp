// A switch box made through the real /dev/uinput, classified by the real udev and read
// by the tester through SDL: found, each switch lighting its panel on the screen of
// XWayland, unplugged and plugged again while the tester runs.

#include <gtest/gtest.h>
#include <libevdev/libevdev.h>

#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/user_steps.h"
#include "tests/vm/desktop.h"
#include "tests/vm/desktop_tester.h"
#include "tests/vm/kernel_device.h"

using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;

namespace {

class SwitchBoxOnTheKernel : public testing::Test {
 protected:
  void plugIn() {
    box = std::make_unique<KernelDevice>(describeSwitchBox());
    // The tester should find it as a user's program finds a box: once udev has named it.
    QString properties;
    ASSERT_TRUE(waitUntil(
        [&] {
          properties = desktop::udevProperties(QString::fromStdString(box->node()));
          return properties.contains(u"ID_INPUT_JOYSTICK=1"_s);
        },
        30s, 100ms))
        << "udev did not take the box for a joystick:\n"
        << properties.toStdString();
    std::cout << "udev properties of the switch box:\n" << properties.toStdString();
  }

  // The tremor filter counts reads, which the emulated CPU makes slowly; it is tested
  // elsewhere.
  void startTester(const QStringList& environment = {}) {
    tester = std::make_unique<DesktopTester>(
        screen, std::vector<StartSetting>{{u"手ぶれ"_s, u"使用する"_s, u"0"_s}}, environment);
    ASSERT_NO_FATAL_FAILURE(steps::waitForMainWindow(**tester, screen));
  }

  int controllerLines(const std::string& line) const {
    const std::string log = (*tester)->log();
    int count = 0;
    for (auto at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) ++count;
    return count;
  }

  void press(int button) { box->send(EV_KEY, BTN_TRIGGER + button - 1, 1); }
  void release(int button) { box->send(EV_KEY, BTN_TRIGGER + button - 1, 0); }

  // The program's times of the box's changes, in the order it logged them.
  std::vector<std::int64_t> timesLogged() const {
    std::vector<std::int64_t> times;
    std::istringstream log((*tester)->log());
    for (std::string line; std::getline(log, line);)
      if (line.starts_with("buttons: button "))
        times.push_back(std::stoll(line.substr(line.rfind(' ') + 1)));
    return times;
  }

  XScreen screen;
  std::unique_ptr<KernelDevice> box;
  std::unique_ptr<DesktopTester> tester;
};

constexpr const char* kFound = "controller: Test Switch Box\n";
constexpr const char* kNone = "controller: none\n";

TEST_F(SwitchBoxOnTheKernel, FoundAsTheControllerEachSwitchLightsItsPanelButtonsAboveEightNone) {
  ASSERT_NO_FATAL_FAILURE(plugIn());
  ASSERT_NO_FATAL_FAILURE(startTester());
  ASSERT_TRUE(waitUntil([&] { return controllerLines(kFound) == 1; }, 30s)) << (*tester)->log();

  for (int n = 1; n <= 8; ++n) {
    press(n);
    EXPECT_TRUE((*tester)->whenPanelShows(n, colors::aqua, 10s)) << "switch " << n;
    release(n);
    EXPECT_TRUE((*tester)->whenPanelShows(n, colors::white, 10s)) << "switch " << n;
  }
  for (int button = 9; button <= 12; ++button) {
    press(button);
    EXPECT_EQ((*tester)->panelsLitWithin(1s), "") << "button " << button;
    release(button);
  }
}

TEST_F(SwitchBoxOnTheKernel, UnpluggedWhileHeldClearsItsPanelPluggedAgainIsFound) {
  ASSERT_NO_FATAL_FAILURE(plugIn());
  ASSERT_NO_FATAL_FAILURE(startTester());
  ASSERT_TRUE(waitUntil([&] { return controllerLines(kFound) == 1; }, 30s)) << (*tester)->log();
  press(2);
  ASSERT_TRUE((*tester)->whenPanelShows(2, colors::aqua, 10s));

  box.reset();
  EXPECT_TRUE((*tester)->whenPanelShows(2, colors::white, 20s)) << "still lit once unplugged";
  EXPECT_TRUE(waitUntil([&] { return controllerLines(kNone) == 1; }, 20s)) << (*tester)->log();

  ASSERT_NO_FATAL_FAILURE(plugIn());
  ASSERT_TRUE(waitUntil([&] { return controllerLines(kFound) == 2; }, 30s)) << "not found again:\n"
                                                                            << (*tester)->log();
  press(2);
  EXPECT_TRUE((*tester)->whenPanelShows(2, colors::aqua, 10s)) << "found, but not read";
  release(2);
  EXPECT_TRUE((*tester)->whenPanelShows(2, colors::white, 10s));
}

// The kernel stamps a change when its report is written, so the time the program reads
// lies between the moments before and after the box wrote it.
TEST_F(SwitchBoxOnTheKernel, EachChangeIsTimedAsTheKernelStampedItsWrite) {
  ASSERT_NO_FATAL_FAILURE(plugIn());
  ASSERT_NO_FATAL_FAILURE(startTester({u"QT_LOGGING_RULES=buttons.debug=true"_s}));
  ASSERT_TRUE(waitUntil(
      [&] {
        return (*tester)->log().find("buttons: device times from " + box->node()) !=
               std::string::npos;
      },
      30s))
      << (*tester)->log();

  struct Written {
    std::chrono::microseconds before, after;
  };
  std::vector<Written> writes;
  // Even writes press a button, odd ones let go of it.
  for (int i = 0; i < 20; ++i) {
    const int button = std::vector{1, 2, 5}[(i / 2) % 3];
    const auto before = monotonicNow();
    i % 2 == 0 ? press(button) : release(button);
    writes.push_back({before, monotonicNow()});
    std::this_thread::sleep_for(std::chrono::milliseconds(30 + 37 * (i % 5)));
  }
  ASSERT_TRUE(waitUntil([&] { return timesLogged().size() >= writes.size(); }, 30s))
      << (*tester)->log();
  const std::vector<std::int64_t> times = timesLogged();
  ASSERT_EQ(times.size(), writes.size()) << (*tester)->log();
  for (std::size_t i = 0; i < writes.size(); ++i) {
    EXPECT_GE(times[i], (writes[i].before - 1ms).count()) << "change " << i;
    EXPECT_LE(times[i], (writes[i].after + 1ms).count()) << "change " << i;
  }
}

}  // namespace
