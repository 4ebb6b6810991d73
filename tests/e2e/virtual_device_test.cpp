// Event mode on a Wayland desktop: the program, told so by its environment, sends its
// keys and click through the kernel's virtual input device, here a fake /dev/uinput
// beside the switch box. Its window stays an X11 window.

#include <gtest/gtest.h>
#include <linux/input.h>

#include <memory>

#include "tests/e2e/message_text.h"
#include "tests/e2e/tester_case.h"
#include "tests/support/fake_uinput.h"

using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;
using Event = FakeUinput::Event;
using State = FakeUinput::State;

namespace {

constexpr Event syn{EV_SYN, SYN_REPORT, 0};

class VirtualDevice : public TesterCase {
 protected:
  VirtualDevice() {
    // No compositor listens there; the name alone makes the session a Wayland one, and
    // the program picks its X11 platform itself.
    environment = {{u"WAYLAND_DISPLAY"_s, u"wayland-test-none"_s},
                   {u"XDG_SESSION_TYPE"_s, u"wayland"_s},
                   {u"QT_QPA_PLATFORM"_s, std::nullopt}};
  }

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(TesterCase::SetUp());
    ASSERT_NO_FATAL_FAILURE(steps::turnOnEventOption(*tester));
  }

  void useFakeUinput() { uinput = std::make_unique<FakeUinput>(box.testbed()); }

  void execute() {
    tester->click(places::execute.point());
    ASSERT_TRUE(waitUntil([&] { return screen.minimized(tester->window()); }, 10s))
        << "the tester was not minimised; the program said:\n"
        << tester->log();
  }

  // Holds the switch until the device has had `events` records, lets go and waits for
  // the reaction to end: what it returns is all the press sent.
  State pressAndLetGo(int button, std::size_t events) {
    box.press({button});
    uinput->waitFor([&](const State& s) { return s.written.size() >= events; });
    box.release({button});
    EXPECT_TRUE(screen.answersPing(tester->window(), 10s)) << "the reaction never ended";
    return uinput->state();
  }

  std::unique_ptr<FakeUinput> uinput;
};

TEST_F(VirtualDevice, ExecuteMakesTheDeviceEachPressSendsOneTabAndExitDestroysIt) {
  useFakeUinput();
  ASSERT_TRUE(tester->clickAndSeeChange(places::eventTab));
  EXPECT_FALSE(uinput->state().deviceExists) << "made before event mode";
  ASSERT_NO_FATAL_FAILURE(execute());
  State state = uinput->waitFor([](const State& s) { return s.deviceExists; });
  ASSERT_TRUE(state.deviceExists) << tester->log();
  EXPECT_EQ(state.name, "PochiponSW virtual input");

  const std::vector<Event> tab = {{EV_KEY, KEY_TAB, 1}, syn, {EV_KEY, KEY_TAB, 0}, syn};
  EXPECT_EQ(pressAndLetGo(3, 4).written, tab);
  std::vector<Event> twoTabs = tab;
  twoTabs.insert(twoTabs.end(), tab.begin(), tab.end());
  EXPECT_EQ(pressAndLetGo(3, 8).written, twoTabs) << "not one Tab a press";
  EXPECT_EQ(uinput->state().creates, 1);

  // Closed from the task bar while still in event mode: the device goes with it.
  ASSERT_NO_FATAL_FAILURE(steps::closeAndWait(*tester));
  state = uinput->waitFor([](const State& s) { return !s.deviceExists; });
  EXPECT_EQ(state.destroys, 1) << "the program left without destroying its device";
}

TEST_F(VirtualDevice, LeftClickSendsTheButtonAndRestoringTheTesterDestroysTheDevice) {
  useFakeUinput();
  ASSERT_TRUE(tester->clickAndSeeChange(places::eventLeftClick));
  ASSERT_NO_FATAL_FAILURE(execute());
  const std::vector<Event> click = {{EV_KEY, BTN_LEFT, 1}, syn, {EV_KEY, BTN_LEFT, 0}, syn};
  EXPECT_EQ(pressAndLetGo(3, 4).written, click);

  ASSERT_NO_FATAL_FAILURE(steps::restore(*tester, screen));
  const State state = uinput->waitFor([](const State& s) { return !s.deviceExists; });
  EXPECT_FALSE(state.deviceExists) << "the device outlived event mode";
  EXPECT_EQ(state.destroys, 1);

  // With the event option off again the press lights its panel and sends nothing.
  ASSERT_TRUE(tester->clickAndSeeChange(places::eventOption)) << screen.describe();
  box.press({3});
  EXPECT_TRUE(tester->whenPanelShows(3, colors::aqua, 5s)) << "the press was not seen";
  box.release({3});
  EXPECT_TRUE(screen.answersPing(tester->window(), 10s));
  EXPECT_EQ(uinput->state().written, click) << "sent after the tester came back";
}

TEST_F(VirtualDevice, WithoutAccessExecuteSaysWhyAndStaysOut) {
  addUnopenableUinput(box.testbed());
  ASSERT_TRUE(tester->clickAndSeeChange(places::eventTab));
  tester->click(places::execute.point());
  const auto message = tester->waitForDialog(10s);
  ASSERT_TRUE(message) << tester->log();
  EXPECT_LT(waitForMessageText(screen, *message,
                               u"仮想入力デバイス（/dev/uinput）を使う権限がありません。"_s),
            0.1)
      << "a different text";
  EXPECT_FALSE(screen.minimized(tester->window()));
  ASSERT_NO_FATAL_FAILURE(steps::answer(*tester, *message));
  ASSERT_TRUE(waitUntil([&] { return tester->dialogs().empty(); }, 10s));
  EXPECT_FALSE(screen.minimized(tester->window())) << "event mode was entered";
}

}  // namespace
