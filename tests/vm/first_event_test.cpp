// The wait before event mode's first event, measured: a device made as the tester makes
// it writes a Tab every 10 ms from its creation on, until the Tabs come through; the
// figures are when sway had opened it and when the first Tab reached the focused client
// (wev), both from the creation. An event written before then is lost, without an error.

#include <gtest/gtest.h>
#include <libevdev/libevdev.h>

#include <QFile>
#include <iostream>
#include <memory>
#include <optional>
#include <thread>

#include "platform/uinput_injector.h"
#include "tests/support/wait_until.h"
#include "tests/vm/desktop.h"
#include "tests/vm/kernel_device.h"
#include "tests/vm/wev_log.h"

using namespace std::chrono;
using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;
using test_support::processEventsFor;
using test_support::waitUntil;

namespace {

const QString kDeviceName = QString::fromLatin1(platform::UinputInjector::kDeviceName);
constexpr int kRuns = 3;

class FirstEventWait : public testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    if (!GetParam()) return;
    keyboard = std::make_unique<KernelDevice>(describeOrdinaryKeyboard());
    mouse = std::make_unique<KernelDevice>(describeOrdinaryMouse());
    ASSERT_TRUE(waitUntil([] { return desktop::swayHasInput(u"Ordinary USB Keyboard"_s); }, 30s));
  }

  void record(const QString& line) {
    std::cout << line.toStdString() << std::endl;
    QFile figures(desktop::outFolder() + u"/first_event.txt"_s);
    if (figures.open(QIODevice::Append)) figures.write((line + u'\n').toUtf8());
  }

  std::unique_ptr<KernelDevice> keyboard, mouse;
};

TEST_P(FirstEventWait, FromTheDevicesCreation) {
  ASSERT_TRUE(desktop::focusWev());
  const QString seat =
      GetParam() ? u"beside an ordinary keyboard"_s : u"the seat's only keyboard"_s;
  for (int run = 1; run <= kRuns; ++run) {
    const std::size_t before = readWevLog(desktop::wevLogPath()).size();
    std::vector<milliseconds> sent;  // from the creation
    std::optional<milliseconds> opened;
    {
      KernelDevice device(platform::describeVirtualInput());
      const QString node = QString::fromStdString(device.node());
      const auto since = [&] {
        return duration_cast<milliseconds>(monotonicNow() - device.madeAt());
      };
      const auto made = duration_cast<milliseconds>(device.madeAt());
      // The Tab presses of this device that wev has printed, by their kernel times.
      const auto receivedTabs = [&] {
        std::vector<milliseconds> times;
        const auto all = readWevLog(desktop::wevLogPath());
        for (std::size_t i = before; i < all.size(); ++i)
          if (all[i].name == u"Tab"_s && all[i].pressed && milliseconds(all[i].timeMs) >= made)
            times.push_back(milliseconds(all[i].timeMs) - made);
        return times;
      };
      // Until half a second after the first Tab came through; a slow machine may take long.
      std::optional<milliseconds> firstSeen;
      for (int i = 0; since() < 20s && !(firstSeen && since() > *firstSeen + 500ms); ++i) {
        sent.push_back(since());
        device.send(EV_KEY, KEY_TAB, 1);
        device.send(EV_KEY, KEY_TAB, 0);
        if (!opened && desktop::swayHasOpen(node)) opened = since();
        if (!firstSeen && i % 25 == 24 && !receivedTabs().empty()) firstSeen = since();
        std::this_thread::sleep_for(10ms);
      }
      // wev prints late on a loaded machine: its output is complete once it stops growing.
      std::vector<milliseconds> received;
      for (auto deadline = steady_clock::now() + 30s; steady_clock::now() < deadline;) {
        const std::size_t seen = received.size();
        processEventsFor(1s);
        received = receivedTabs();
        if (!received.empty() && received.size() == seen) break;
      }
      ASSERT_TRUE(opened) << "sway never opened " << node.toStdString();
      ASSERT_FALSE(received.empty()) << "no Tab reached the client in 20 s";
      const auto sentFromFirst = std::count_if(
          sent.begin(), sent.end(), [&](milliseconds t) { return t > received.front(); });
      EXPECT_GE(static_cast<long>(received.size()), sentFromFirst)
          << "lost after the first arrived";
      record(
          u"first-event wait, %1, run %2: opened by sway after %3 ms, first event arrived %4 ms "
          "after the creation; %5 of %6 Tabs arrived"_s.arg(seat)
              .arg(run)
              .arg(opened->count())
              .arg(received.front().count())
              .arg(received.size())
              .arg(sent.size()));
    }
    ASSERT_TRUE(waitUntil([] { return !desktop::swayHasInput(kDeviceName); }, 30s));
  }
}

INSTANTIATE_TEST_SUITE_P(Seats, FirstEventWait, testing::Bool(), [](const auto& info) {
  return std::string(info.param ? "BesideAnOrdinaryKeyboard" : "AsTheOnlyKeyboard");
});

}  // namespace
