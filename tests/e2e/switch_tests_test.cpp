// A switch performance test in the built program: the record window opened with F2, a
// 3-trial activation test started from its page テスト, the switch pressed each time the
// prompt is seen aqua on the screen; the test is then in the database and in the history.

#include <gtest/gtest.h>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>

#include "results/results_store.h"
#include "results/summary.h"
#include "tests/e2e/message_text.h"
#include "tests/e2e/screen_reader.h"
#include "tests/e2e/tester_case.h"

using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;

namespace {

class SwitchTests : public TesterCase {
 protected:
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
  std::vector<results::Session> kept(const QString& user) {
    results::ResultsStore store(results::ResultsStore::pathIn(folder.path()));
    std::vector<results::Session> found;
    store.sessions({user, 1, results::Test::Activation}, found);
    return found;
  }
};

TEST_F(SwitchTests, AThreeTrialActivationTestIsKeptAndShownInTheHistory) {
  ASSERT_TRUE(tester->waitForFocus(tester->window(), 10s));
  xdotool::key(u"F2"_s);
  const XWindow record = waitForRecordWindow();
  ASSERT_NE(record, 0u) << "no record window";
  ASSERT_TRUE(tester->waitForFocus(record, 10s));

  // The page テスト, and its choices by their keys.
  xdotool::key(u"alt+t"_s);
  xdotool::key(u"alt+n"_s);
  xdotool::key(u"ctrl+a"_s);
  xdotool::type(u"3"_s);
  xdotool::key(u"alt+u"_s);
  xdotool::type(u"e2e"_s);
  xdotool::key(u"alt+s"_s);

  // A large part of the window turns aqua at each prompt: the user presses on seeing it.
  constexpr int kLargeArea = 20000;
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

  constexpr int kLargeArea = 20000;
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
