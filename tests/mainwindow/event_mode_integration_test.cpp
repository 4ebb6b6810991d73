// Event mode end to end in one process: the real window on the real clock, SDL's
// virtual joystick as the switch box, XTest into a second X client that has the focus,
// and a window manager that iconifies the tester.

#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <thread>

#include "engine/panel_colors.h"
#include "mainwindow/PochiponSwMain.h"
#include "platform/sdl_controller.h"
#include "platform/xtest_injector.h"
#include "tests/support/design_settings.h"
#include "tests/support/fakes/recording_shell.h"
#include "tests/support/fakes/recording_sound.h"
#include "tests/support/fakes/virtual_pause.h"
#include "tests/support/virtual_joystick.h"
#include "tests/support/wait_until.h"
#include "tests/support/window_manager_wait.h"
#include "tests/support/x_recorder_process.h"
#include "tests/support/x_tools.h"
#include "ui/application.h"
#include "ui/virtual_clock.h"

using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Event = XRecorderProcess::Event;

namespace {

QString tool(const QString& program, const QStringList& arguments) {
  return test_support::runXTool(program, arguments).output.trimmed();
}

using test_support::waitUntil;

class EventModeIntegration : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
  }
  static void TearDownTestSuite() { SDL_QuitSubSystem(SDL_INIT_JOYSTICK); }

  void SetUp() override {
    ASSERT_TRUE(injector.available()) << "XTest is needed on the test display";
    const QString programFolder = folder.path() + u"/"_s;
    writeDesignSettings(programFolder);
    window = std::make_unique<TKoroSwitch>(
        platform::Services{controller, injector, sound, pause, shell}, programFolder);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window->widget()->window()));
    windowId = QString::number(window->widget()->window()->winId());
    window->EventSelect.setChecked(true);
  }

  bool iconic() {
    return tool(u"xprop"_s, {u"-id"_s, windowId, u"WM_STATE"_s}).contains(u"Iconic"_s);
  }

  static QString focusNow() { return tool(u"xdotool"_s, {u"getwindowfocus"_s}); }

  // Execute as the user clicks it; the tester gets out of the way and the recorder,
  // the window below it, has the focus again.
  void execute(ui::RadioButton& event, const QString& recorderWindow) {
    event.setChecked(true);
    // The user reaches for Execute once the window has settled: a late exposure of its
    // showing, resizing or restoring would end event mode at once.
    ASSERT_TRUE(waitUntil([&] { return outerHeight() == window->height(); }))
        << "outer height " << outerHeight() << ", wanted " << window->height();
    ASSERT_TRUE(test_support::waitForWindowManager(*window->widget()->window()));
    ASSERT_FALSE(window->SwitchState.EventMode);
    QTest::mouseClick(window->JikkouBtn.widget(), Qt::LeftButton);
    ASSERT_TRUE(window->SwitchState.EventMode);
    ASSERT_TRUE(waitUntil([&] { return iconic(); })) << "not iconified";
    // The switch is pressed once the window manager is done minimising the tester: it
    // swallows some of the clicks that come during its animation.
    ASSERT_TRUE(test_support::waitForWindowManager(*window->widget()->window()));
    // Not merely away from the tester: while the window manager is busy the focus may rest
    // on a window of its own for a moment, and a key sent then reaches nobody.
    ASSERT_TRUE(waitUntil([&] { return focusNow() == recorderWindow; }))
        << "the focus is on " << focusNow().toStdString() << ", not on the recorder";
    ASSERT_TRUE(window->SwitchState.EventMode) << "event mode ended while the tester was minimised";
  }

  int outerHeight() const { return window->widget()->window()->frameGeometry().height(); }

  // A press of switch 1, let go once the tester has seen it; returns once the reaction is
  // over and the panel is white again. In event mode the tick that sees the press waits
  // inside the window's thread for the let-go, so the hand lets go from a thread of its
  // own: when the recorder has had the press's key or click, or, outside event mode, when
  // the panel has lit. After ten seconds without either it lets go all the same.
  void pressSwitch1(const XRecorderProcess& recorder) {
    const std::size_t recordedBefore = recorder.events().size();
    std::atomic<bool> lit = false, letGo = false;
    std::thread hand([&] {
      stick.hold({1});
      const auto deadline = std::chrono::steady_clock::now() + 10s;
      while (!lit && recorder.events().size() == recordedBefore &&
             std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
      stick.hold({});
      letGo = true;
    });
    EXPECT_TRUE(waitUntil([&] {
      if (window->Panel1.color() == engine::kLitPanelColor) lit = true;
      return letGo && window->Panel1.color() == engine::kIdlePanelColor;
    })) << "the reaction never ended";
    hand.join();
  }

  void restore() {
    tool(u"xdotool"_s, {u"windowactivate"_s, windowId});
    ASSERT_TRUE(waitUntil([&] { return !window->SwitchState.EventMode; }))
        << "restoring the window did not end event mode";
    EXPECT_FALSE(window->SoundChkBox.checked());
  }

  QTemporaryDir folder;
  VirtualJoystick stick{"switch box", 8};
  platform::SdlController controller;
  platform::XTestInjector injector;
  ui::VirtualClock pauseClock;
  fakes::RecordingSound sound;
  fakes::VirtualPause pause{&pauseClock};
  fakes::RecordingShell shell;
  std::unique_ptr<TKoroSwitch> window;
  QString windowId;
};

TEST_F(EventModeIntegration, EachChosenKeyReachesTheFocusedProgram) {
  XRecorderProcess recorder;
  const QString recorderWindow = focusNow();
  struct Case {
    ui::RadioButton& button;
    std::string key;
  };
  const Case cases[] = {
      {window->Event_Tab, "Tab"}, {window->Event_Enter, "Return"}, {window->Event_Space, "space"}};
  std::size_t seen = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    sound.clear();
    execute(c.button, recorderWindow);
    pressSwitch1(recorder);
    const auto events = recorder.eventsBeforeMarker(XRecorderProcess::Marker::Key);
    ASSERT_EQ(events.size(), seen + 2);
    EXPECT_EQ(events[seen].kind, "KeyPress");
    EXPECT_EQ(events[seen].detail, c.key);
    EXPECT_EQ(events[seen + 1].kind, "KeyRelease");
    EXPECT_EQ(events[seen + 1].detail, c.key);
    seen += 2;
    // Press reaction without the tremor filter: the sound before and after the let-go.
    EXPECT_EQ(sound.plays().size(), 2u);
    restore();
  }
}

TEST_F(EventModeIntegration, LeftClickLandsAtThePointer) {
  XRecorderProcess recorder;
  const QString recorderWindow = focusNow();
  execute(window->Event_LClick, recorderWindow);
  tool(u"xdotool"_s, {u"mousemove"_s, u"--window"_s, recorderWindow, u"20"_s, u"30"_s});
  const QStringList pointer =
      tool(u"xdotool"_s, {u"getmouselocation"_s}).split(u' ', Qt::SkipEmptyParts);
  ASSERT_GE(pointer.size(), 2);
  const int x = pointer[0].section(u':', 1).toInt();
  const int y = pointer[1].section(u':', 1).toInt();

  pressSwitch1(recorder);

  EXPECT_THAT(recorder.eventsBeforeMarker(XRecorderProcess::Marker::Click),
              ElementsAre(Event{"ButtonPress", "1", x, y}, Event{"ButtonRelease", "1", x, y}));
  restore();
  EXPECT_EQ(window->SwitchState.EventKey, 1);
}

TEST_F(EventModeIntegration, NothingIsSentOnceEventModeHasEnded) {
  XRecorderProcess recorder;
  const QString recorderWindow = focusNow();
  execute(window->Event_Tab, recorderWindow);
  restore();
  // The recorder has the focus again while the tester stays on the screen.
  tool(u"xdotool"_s, {u"windowactivate"_s, u"--sync"_s, recorderWindow});
  ASSERT_EQ(focusNow(), recorderWindow);
  pressSwitch1(recorder);
  EXPECT_THAT(recorder.eventsBeforeMarker(XRecorderProcess::Marker::Key), IsEmpty());
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
