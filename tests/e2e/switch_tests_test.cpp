// Switch performance tests in the built program: the record window opened with F2, a test
// started from its page テスト, the switch pressed each time the prompt is seen aqua on the
// screen; the test is then in the database and in the history. Its times are the box's
// own, against the prompt's frame, with the machine loaded on purpose.

#include <gtest/gtest.h>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <ctime>
#include <thread>

#include "results/results_store.h"
#include "results/summary.h"
#include "tests/e2e/message_text.h"
#include "tests/e2e/screen_reader.h"
#include "tests/e2e/tester_case.h"
#include "tests/support/busy_loops.h"

using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;

namespace {

// A large part of the window turns aqua at each prompt.
constexpr int kLargeArea = 20000;

// The clock of the box's times.
std::int64_t monotonicUs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return std::int64_t{now.tv_sec} * 1'000'000 + now.tv_nsec / 1000;
}

class SwitchTests : public TesterCase {
 protected:
  // The record window opened with F2 and its page テスト shown; 0 if it did not come.
  XWindow openTestPage() {
    if (!tester->waitForFocus(tester->window(), 10s)) return 0;
    xdotool::key(u"F2"_s);
    const XWindow record = waitForRecordWindow();
    if (record == 0 || !tester->waitForFocus(record, 10s)) return 0;
    xdotool::key(u"alt+t"_s);
    return record;
  }
  // The test chosen on the page, by its choice's keys; no count for repetition, which has
  // none.
  void startTest(const QString& trials, const QString& user) {
    if (!trials.isEmpty()) {
      xdotool::key(u"alt+n"_s);
      xdotool::key(u"ctrl+a"_s);
      xdotool::type(trials);
    }
    xdotool::key(u"alt+u"_s);
    xdotool::key(u"ctrl+a"_s);
    xdotool::type(user);
    xdotool::key(u"alt+s"_s);
  }
  // 連打テスト, the last of the kinds.
  void chooseRepetition() {
    xdotool::key(u"alt+e"_s);
    xdotool::key(u"End"_s);
  }
  // The program's record window, once it has come.
  XWindow waitForRecordWindow() {
    XWindow found = 0;
    waitUntil(
        [&] {
          for (XWindow w : screen.windowsOfProcess(tester->pid()))
            if (screen.title(w) == u"記録"_s) found = w;
          return found != 0;
        },
        20s);
    return found;
  }
  // Pixels of the prompt's aqua in the window.
  int aquaIn(XWindow window) const {
    const QImage image = screen.grab(screen.clientArea(window));
    int aqua = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (image.pixelColor(x, y) == colors::aqua) ++aqua;
    return aqua;
  }
  // The kept sessions of the user, with their trials, read as another program would.
  std::vector<results::Session> kept(const QString& user,
                                     results::Test test = results::Test::Activation) {
    results::ResultsStore store(results::ResultsStore::pathIn(folder.path()));
    std::vector<results::Session> found;
    store.sessions({user, 1, test}, found);
    return found;
  }
};

TEST_F(SwitchTests, AThreeTrialActivationTestIsKeptAndShownInTheHistory) {
  const XWindow record = openTestPage();
  ASSERT_NE(record, 0u) << "no record window";
  startTest(u"3"_s, u"e2e"_s);

  // The user presses on seeing the prompt.
  for (int trial = 1; trial <= 3; ++trial) {
    SCOPED_TRACE(trial);
    ASSERT_TRUE(waitUntil([&] { return aquaIn(record) > kLargeArea; }, 20s)) << "no prompt";
    box.press({1});
    ASSERT_TRUE(waitUntil([&] { return aquaIn(record) < kLargeArea; }, 10s))
        << "the prompt stayed after the press";
    box.release({1});
  }

  std::vector<results::Session> sessions;
  ASSERT_TRUE(waitUntil([&] { return (sessions = kept(u"e2e"_s)).size() == 1; }, 20s))
      << "the test was not kept";
  const results::Session& s = sessions.front();
  ASSERT_EQ(s.trials.size(), 3u);
  for (const results::Trial& t : s.trials) {
    EXPECT_EQ(t.outcome, results::Outcome::Timed);
    EXPECT_GT(t.ms, 0);
    EXPECT_LT(t.ms, 10000);
  }
  EXPECT_EQ(s.trialsAsked, 3);
  EXPECT_TRUE(s.settings) << "the settings in force are kept with the test";

  // The history shows the session's median in its table.
  xdotool::key(u"alt+h"_s);
  const QString median = results::millisecondsText(results::summarize(s).times->median);
  bool shown = false;
  QString problem;
  waitUntil(
      [&] {
        const auto tree = readAccessibleTree(tester->pid(), 10s, &problem);
        shown = findAccessible(tree, u"table cell"_s, median) != nullptr;
        return shown;
      },
      30s);
  EXPECT_TRUE(shown) << "no cell " << median.toStdString() << " in the history; "
                     << problem.toStdString();
  steps::closeAndWait(*tester);
}

// A scripted user who presses D ms after seeing the prompt's frame: each time kept is the
// box's own press time less the prompt's, which lies between the last look that did not
// show it and the first that did; the machine loaded on purpose and the prompt's sound on.
TEST_F(SwitchTests, ActivationTimesAreTheBoxsPressesLessThePromptsFrameUnderLoad) {
  const XWindow record = openTestPage();
  ASSERT_NE(record, 0u) << "no record window";
  startTest(u"4"_s, u"timed"_s);

  const std::vector<std::int64_t> reactionsMs{150, 300, 600, 1200};
  struct Seen {
    std::int64_t notYetUs, seenUs, pressedUs;
  };
  std::vector<Seen> seen;
  {
    const test_support::BusyLoops load(8);
    for (const std::int64_t reactionMs : reactionsMs) {
      SCOPED_TRACE(reactionMs);
      std::int64_t lookStartedUs = 0, notYetUs = 0;
      ASSERT_TRUE(waitUntil(
          [&] {
            notYetUs = lookStartedUs;
            lookStartedUs = monotonicUs();
            return aquaIn(record) > kLargeArea;
          },
          20s, 1ms))
          << "no prompt";
      const std::int64_t seenUs = monotonicUs();
      std::this_thread::sleep_until(std::chrono::steady_clock::time_point(
          std::chrono::microseconds(seenUs + reactionMs * 1000)));
      seen.push_back({notYetUs, seenUs, box.press({1})});
      ASSERT_TRUE(waitUntil([&] { return aquaIn(record) < kLargeArea; }, 10s));
      box.release({1});
    }
  }
  std::vector<results::Session> sessions;
  ASSERT_TRUE(waitUntil(
      [&] { return (sessions = kept(u"timed"_s, results::Test::Activation)).size() == 1; }, 20s));
  ASSERT_EQ(sessions[0].trials.size(), reactionsMs.size());
  for (std::size_t k = 0; k < seen.size(); ++k) {
    SCOPED_TRACE(reactionsMs[k]);
    const results::Trial& trial = sessions[0].trials[k];
    EXPECT_EQ(trial.outcome, results::Outcome::Timed);
    EXPECT_GE(trial.ms, (seen[k].pressedUs - seen[k].seenUs) / 1000 - 2);
    EXPECT_LE(trial.ms, (seen[k].pressedUs - seen[k].notYetUs) / 1000 + 2);
  }
}

// 連打テスト: every press the user makes in the run counts, at 5 and at 8 presses a second.
TEST_F(SwitchTests, RepetitionCountsEveryPressAtFiveAndEightHertz) {
  const XWindow record = openTestPage();
  ASSERT_NE(record, 0u) << "no record window";
  const test_support::BusyLoops load(8);
  for (const int hertz : {5, 8}) {
    SCOPED_TRACE(hertz);
    chooseRepetition();
    startTest({}, u"rate"_s);
    ASSERT_TRUE(waitUntil([&] { return aquaIn(record) > kLargeArea; }, 20s, 1ms)) << "no prompt";
    // Within the run's 10 s, clear of its end however late the prompt was seen.
    const auto periodUs = std::chrono::microseconds(1'000'000 / hertz);
    auto next = std::chrono::steady_clock::now() + 100ms;
    int presses = 0;
    for (; presses < 9 * hertz; ++presses) {
      std::this_thread::sleep_until(next);
      box.press({1});
      std::this_thread::sleep_until(next + periodUs / 2);
      box.release({1});
      next += periodUs;
    }
    std::vector<results::Session> sessions;
    ASSERT_TRUE(waitUntil(
        [&] {
          return (sessions = kept(u"rate"_s, results::Test::Repetition)).size() ==
                 (hertz == 5 ? 1u : 2u);
        },
        30s));
    EXPECT_EQ(int(sessions.back().trials.size()), presses);
  }
}

// The box pulled out half-way through a test: the test ends there with a message, and
// nothing of it is kept, no trial counted as a miss.
TEST_F(SwitchTests, ABoxUnpluggedDuringATestEndsItWithAMessageAndKeepsNothing) {
  ASSERT_TRUE(tester->waitForFocus(tester->window(), 10s));
  xdotool::key(u"F2"_s);
  const XWindow record = waitForRecordWindow();
  ASSERT_NE(record, 0u) << "no record window";
  ASSERT_TRUE(tester->waitForFocus(record, 10s));
  xdotool::key(u"alt+t"_s);
  xdotool::key(u"alt+u"_s);
  xdotool::type(u"unplugged"_s);
  xdotool::key(u"alt+s"_s);

  ASSERT_TRUE(waitUntil([&] { return aquaIn(record) > kLargeArea; }, 20s)) << "no prompt";
  box.press({1});
  ASSERT_TRUE(waitUntil([&] { return aquaIn(record) < kLargeArea; }, 10s));
  box.release({1});
  box.unplug();

  // The message box: a dialog of the program's other than the record window.
  XWindow message = 0;
  ASSERT_TRUE(waitUntil(
      [&] {
        for (XWindow w : tester->dialogs())
          if (w != record) message = w;
        return message != 0;
      },
      20s))
      << "the test ended without a word";
  EXPECT_LT(waitForMessageText(
                screen, message,
                u"スイッチのコントローラーが読み取れなくなったため、テストを中止しました。"_s),
            0.1);
  xdotool::key(u"Return"_s);
  EXPECT_TRUE(kept(u"unplugged"_s).empty()) << "a stopped test is not kept";
}

}  // namespace
