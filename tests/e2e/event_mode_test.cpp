// Event mode as a user sets it up: the event option, a key or the left click and
// "実行" clicked on the window; another program, one that records what reaches it,
// then gets the switch reactions.

#include <gtest/gtest.h>

#include <csignal>

#include "tests/e2e/sound_output.h"
#include "tests/e2e/tester_case.h"
#include "tests/support/x_recorder_process.h"

using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;
using Event = XRecorderProcess::Event;

namespace {

std::vector<std::pair<std::string, std::string>> kindsAndDetails(const std::vector<Event>& events) {
  std::vector<std::pair<std::string, std::string>> result;
  for (const Event& event : events) result.emplace_back(event.kind, event.detail);
  return result;
}

class EventMode : public TesterCase {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(TesterCase::SetUp());
    ASSERT_NO_FATAL_FAILURE(steps::turnOnEventOption(*tester));
  }

  // "実行": the tester gets out of the way and the recording program has the focus.
  void execute() {
    tester->click(places::execute.point());
    ASSERT_TRUE(waitUntil([&] { return screen.minimized(tester->window()); }, 10s))
        << "the tester was not minimised";
    ASSERT_TRUE(tester->waitForFocus(recorderWindow(), 10s)) << "the recorder has no focus";
  }

  // The tester in front again, with the focus, as a click on it would make it.
  void bringBack() {
    xdotool::activate(tester->window());
    ASSERT_TRUE(tester->waitForFocus(tester->window(), 10s));
    ASSERT_TRUE(screen.answersPing(tester->window(), 10s));
  }

  XWindow recorderWindow() const {
    for (XWindow window : screen.managedWindows())
      if (screen.title(window) == u"pochi_x_recorder"_s) return window;
    return 0;
  }

  // A switch is held until the recorder has had `events` events in all, or for a second
  // when none are due: the panels lie below the window's edge while the event option is
  // on, so nothing shows that the press was seen. The reaction goes on after the let-go, with a
  // second sound, and the box is read again only once it is over; the tester's loop answering a
  // ping again tells that, so the next press is not taken for the same one still held.
  void pressAndLetGo(int button, std::size_t events) {
    box.press({button});
    if (recorder.events().size() < events)
      recorder.waitForEvents(events, 10s);
    else
      processEventsFor(1s);
    box.release({button});
    EXPECT_TRUE(screen.answersPing(tester->window(), 10s)) << "the reaction never ended";
  }

  // Started before the tester, whose window then lies above it.
  XRecorderProcess recorder;
};

TEST_F(EventMode, EveryPressSendsOneTabToTheFocusedProgramWithTheSound) {
  ASSERT_TRUE(tester->clickAndSeeChange(places::eventTab));
  ASSERT_NO_FATAL_FAILURE(execute());
  const SoundOutput played(tester->soundFile(), folder.filePath(u"1.wav"_s));

  const std::pair<std::string, std::string> press{"KeyPress", "Tab"}, release{"KeyRelease", "Tab"};
  std::vector<std::pair<std::string, std::string>> expected;
  for (int n = 1; n <= 2; ++n) {
    SCOPED_TRACE(n);
    played.forget();
    expected.push_back(press);
    expected.push_back(release);
    pressAndLetGo(3, expected.size());
    EXPECT_EQ(kindsAndDetails(recorder.waitForEvents(expected.size())), expected);
    EXPECT_TRUE(played.waitForWholeSound(5s)) << "no reaction sound";
  }
  EXPECT_EQ(kindsAndDetails(recorder.eventsBeforeMarker(XRecorderProcess::Marker::Key)), expected)
      << "more than one Tab a press";
}

TEST_F(EventMode, LeftClickClicksAtThePointerAndRestoringTheTesterEndsEventMode) {
  ASSERT_TRUE(tester->clickAndSeeChange(places::eventLeftClick));
  ASSERT_NO_FATAL_FAILURE(execute());
  const SoundOutput played(tester->soundFile(), folder.filePath(u"1.wav"_s));
  // Below the tester's window, which is only the option area high now.
  const QPoint pointer(200, 950);
  xdotool::moveTo(pointer);

  played.forget();
  pressAndLetGo(3, 2);
  const std::vector<Event> clicked = {{"ButtonPress", "1", pointer.x(), pointer.y()},
                                      {"ButtonRelease", "1", pointer.x(), pointer.y()}};
  EXPECT_EQ(recorder.waitForEvents(2), clicked);
  EXPECT_TRUE(played.waitForWholeSound(5s)) << "no reaction sound";

  ASSERT_NO_FATAL_FAILURE(steps::restore(*tester, screen));
  xdotool::moveTo(pointer);
  played.forget();
  pressAndLetGo(3, clicked.size());
  EXPECT_EQ(recorder.eventsBeforeMarker(XRecorderProcess::Marker::Click), clicked)
      << "a click was sent after the tester came back";
  EXPECT_FALSE(played.anyPlayed()) << "the reaction sound played after the tester came back";
  // The marker's click raised the recorder above the tester.
  ASSERT_NO_FATAL_FAILURE(bringBack());

  // The press was seen all the same: with the event option off again, it lights its panel.
  ASSERT_TRUE(tester->clickAndSeeChange(places::eventOption));
  xdotool::moveTo(pointer);
  box.press({3});
  EXPECT_TRUE(tester->whenPanelShows(3, colors::aqua, 5s));
  box.release({3});
  EXPECT_TRUE(screen.answersPing(tester->window(), 10s)) << "the reaction never ended";
  EXPECT_EQ(recorder.eventsBeforeMarker(XRecorderProcess::Marker::Click), clicked);
}

// What a session's end or a plain `kill` sends, here to a tester left in event mode,
// with the controller read and a sound played through SDL.
TEST_F(EventMode, TerminationSignalEndsTheProgram) {
  ASSERT_TRUE(tester->clickAndSeeChange(places::eventTab));
  ASSERT_NO_FATAL_FAILURE(execute());
  const SoundOutput played(tester->soundFile(), folder.filePath(u"1.wav"_s));
  pressAndLetGo(3, 2);
  ASSERT_TRUE(played.waitForWholeSound(5s)) << "no reaction sound";

  ASSERT_EQ(::kill(static_cast<pid_t>(tester->pid()), SIGTERM), 0);
  EXPECT_TRUE(tester->waitForExit(10s)) << "SIGTERM was ignored";
}

}  // namespace
