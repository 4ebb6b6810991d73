// Event mode on a real Wayland desktop: the tester's virtual device, made through the
// real /dev/uinput, classified by udev, opened by sway through libinput, and each switch
// press reaching the focused Wayland client (wev) once, whether or not the seat has an
// ordinary keyboard and mouse beside it. The device goes when event mode ends, and when
// the program is killed.

#include <gtest/gtest.h>
#include <libevdev/libevdev.h>
#include <signal.h>

#include <iostream>
#include <memory>

#include "platform/uinput_injector.h"
#include "tests/e2e/user_steps.h"
#include "tests/vm/desktop.h"
#include "tests/vm/desktop_tester.h"
#include "tests/vm/kernel_device.h"
#include "tests/vm/wev_log.h"

using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;

namespace {

const std::string kDeviceName = platform::UinputInjector::kDeviceName;

bool deviceMade() { return !eventNodeOf(kDeviceName).empty(); }

struct Kind {
  const char* label;  // the choice on the window
  places::Place place;
  QString received;  // what wev calls the key or button
};

const Kind kKinds[] = {{"TAB", places::eventTab, u"Tab"_s},
                       {"ENTER", places::eventEnter, u"Return"_s},
                       {"SPACE", places::eventSpace, u"space"_s},
                       {"左クリック", places::eventLeftClick, u"left"_s}};

struct Seat {
  const char* label;
  bool ordinaryDevices;  // an ordinary keyboard and mouse beside the tester's device
};
void PrintTo(const Seat& seat, std::ostream* out) { *out << seat.label; }

// The seat made, the tester started with its switch box and the event option on.
class EventModeOnSway : public testing::TestWithParam<Seat> {
 protected:
  void SetUp() override {
    if (GetParam().ordinaryDevices) {
      keyboard = std::make_unique<KernelDevice>(describeOrdinaryKeyboard());
      mouse = std::make_unique<KernelDevice>(describeOrdinaryMouse());
      ASSERT_TRUE(waitUntil(
          [] {
            return desktop::swayHasInput(u"Ordinary USB Keyboard"_s) &&
                   desktop::swayHasInput(u"Ordinary USB Mouse"_s);
          },
          30s))
          << "sway did not take the ordinary keyboard and mouse";
    }
    box = std::make_unique<KernelDevice>(describeSwitchBox());
    tester = std::make_unique<DesktopTester>(screen, std::vector<StartSetting>{});
    ASSERT_NO_FATAL_FAILURE(steps::waitForMainWindow(**tester, screen));
    ASSERT_TRUE(waitUntil(
        [&] { return (*tester)->log().find("controller: Test Switch Box") != std::string::npos; },
        30s))
        << (*tester)->log();
    // The tremor filter off first, as a user does (see SwitchBoxOnTheKernel).
    ASSERT_TRUE((*tester)->clickAndSeeChange(places::tremorBox));
    ASSERT_TRUE((*tester)->clickAndSeeChange(places::eventOption));
    // Without a window manager's frame the window's own height shows the option: the
    // panels are gone.
    ASSERT_TRUE(
        waitUntil([&] { return (*tester)->clientArea().height() <= places::panel(1).top(); }, 20s))
        << "the window keeps its height " << (*tester)->clientArea().height();
  }

  // Chooses the kind, presses 実行, and gives wev the focus once sway has the device.
  void enterEventMode(const Kind& kind) {
    ASSERT_FALSE(deviceMade()) << "made before 実行";
    ASSERT_TRUE((*tester)->clickAndSeeChange(kind.place));
    (*tester)->click(places::execute.point());
    ASSERT_TRUE(waitUntil(deviceMade, 20s)) << "no virtual device; the program said:\n"
                                            << (*tester)->log();
    ASSERT_TRUE(
        waitUntil([] { return desktop::swayHasInput(QString::fromStdString(kDeviceName)); }, 30s))
        << "sway never took the virtual device";
    ASSERT_TRUE(desktop::focusWev());
  }

  // Presses and lets go of switch 1 twice; wev is to get the kind's press and release
  // once each time.
  void pressTwice(const Kind& kind) {
    auto received = [&] { return readWevLog(desktop::wevLogPath()); };
    const auto before = received();
    const int pressesBefore = pressesOf(before, kind.received);
    const int releasesBefore = releasesOf(before, kind.received);
    for (int press = 1; press <= 2; ++press) {
      box->send(EV_KEY, BTN_TRIGGER, 1);
      waitUntil(
          [&] {
            const auto got = received();
            return pressesOf(got, kind.received) - pressesBefore >= press &&
                   releasesOf(got, kind.received) - releasesBefore >= press;
          },
          20s, 50ms);
      box->send(EV_KEY, BTN_TRIGGER, 0);
      EXPECT_TRUE(screen.answersPing((*tester)->window(), 20s)) << "the reaction never ended";
    }
    // Anything more would have come by the time the second press was seen.
    processEventsFor(1s);
    const auto got = received();
    EXPECT_EQ(pressesOf(got, kind.received) - pressesBefore, 2) << "not once per press";
    EXPECT_EQ(releasesOf(got, kind.received) - releasesBefore, 2) << "not once per press";
  }

  XScreen screen;
  std::unique_ptr<KernelDevice> keyboard, mouse, box;
  std::unique_ptr<DesktopTester> tester;
};

TEST_P(EventModeOnSway, EachKindReachesTheFocusedClientOncePerPressRestoringRemovesTheDevice) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.label);
    ASSERT_NO_FATAL_FAILURE(enterEventMode(kind));
    pressTwice(kind);
    tester->unmapAndMapAgain();
    ASSERT_TRUE(waitUntil([] { return !deviceMade(); }, 20s)) << "the device outlived event mode";
  }
}

const Seat kOnlyDevice{"AsTheSeatsOnlyDevice", false};
INSTANTIATE_TEST_SUITE_P(Seats, EventModeOnSway,
                         testing::Values(kOnlyDevice,
                                         Seat{"BesideAnOrdinaryKeyboardAndMouse", true}),
                         [](const auto& info) { return std::string(info.param.label); });

// Once a run: how udev and libinput see the device, for the log, and the device gone
// with a program killed in event mode.
class VirtualDeviceOnSway : public EventModeOnSway {};

TEST_P(VirtualDeviceOnSway, IsAKeyboardAndPointerAndGoesWithAKilledProgram) {
  ASSERT_NO_FATAL_FAILURE(enterEventMode(kKinds[0]));
  const QString node = QString::fromStdString(eventNodeOf(kDeviceName));
  const QString properties = desktop::udevProperties(node);
  std::cout << "udev properties of the virtual device:\n" << properties.toStdString();
  EXPECT_TRUE(properties.contains(u"ID_INPUT_KEY=1"_s));
  EXPECT_TRUE(properties.contains(u"ID_INPUT_MOUSE=1"_s));
  const QString libinput = desktop::libinputDescription(QString::fromStdString(kDeviceName));
  std::cout << "libinput's view of the virtual device:\n" << libinput.toStdString() << "\n";
  EXPECT_EQ(libinput.section(u"Capabilities:"_s, 1).section(u'\n', 0, 0).simplified(),
            u"keyboard pointer"_s)
      << libinput.toStdString();

  ASSERT_EQ(::kill(static_cast<pid_t>((*tester)->pid()), SIGKILL), 0);
  EXPECT_TRUE(waitUntil([] { return !deviceMade(); }, 20s))
      << "the device outlived the killed program";
}

INSTANTIATE_TEST_SUITE_P(Once, VirtualDeviceOnSway, testing::Values(kOnlyDevice),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
