// The pages テスト and 履歴 as real widgets on the virtual clock: a user who presses when
// the prompt area turns aqua, the results shown at once and kept, Esc, a database that
// cannot take the test, and the history with its chart, table, delete and exports.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <QApplication>
#include <QChart>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <QChartView>

#include "results/results_store.h"
#include "tests/results/results_fixture.h"
#include "tests/support/fakes/scripted_controller.h"
#include "tests/support/message_recorder.h"
#include "trialpages/history_page.h"
#include "trialpages/trial_page.h"
#include "ui/virtual_clock.h"

using namespace Qt::Literals::StringLiterals;
using results::Outcome;
using TestKind = results::Test;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// The prompt area's background is compared against this colour to decide whether the scripted user
// sees the prompt.
constexpr QColor kAqua{0, 255, 255};
// Returned by the context's settings callback; a kept session must carry exactly these settings.
const engine::ReactionSettings kSettingsInForce{
    engine::ReactionSettings::Reaction::OnRelease, true, 4, false, 2, false, 13};

// A hold on the main window that counts itself while it lives.
class CountedHold final : public host::MainWindowHold {
 public:
  // The count goes up on construction and down on destruction, so mainWindowHolds is the number of
  // holds alive: 1 while a test runs, 0 after.
  explicit CountedHold(int& alive) : alive_(alive) { ++alive_; }
  ~CountedHold() override { --alive_; }

 private:
  int& alive_;
};

// Assumes every cell of the column has an item; item() returns null otherwise.
QStringList column(const QTableWidget* table, int c) {
  QStringList cells;
  for (int r = 0; r < table->rowCount(); ++r) cells << table->item(r, c)->text();
  return cells;
}

class TrialPagesTest : public testing::Test {
 protected:
  TrialPagesTest() {
    // The user watches the prompt area and presses reactionMs after it turns aqua.
    controller.setScript([this](std::int64_t, std::int64_t now) -> fakes::Reading {
      if (unplugged) return fakes::Reading::failed();
      const bool aqua = page->promptArea()->palette().color(QPalette::Window) == kAqua;
      // seenAt is the first read at which the area was aqua. If a prompt shows at t, the read at
      // t+1 sees it and the press comes at t+1+230, giving 231 ms.
      if (aqua && seenAt < 0) seenAt = now;
      if (!aqua) seenAt = -1;
      return seenAt >= 0 && now >= seenAt + reactionMs ? 1u : 0u;
    });
  }
  // Fields in the order TrialPagesContext takes them. The picture-name callback fills n, so the
  // first session is kept with picture 1, and each sound bumps the sounds counter.
  trialpages::TrialPagesContext context() {
    return {controller,
            clock,
            [this] { return std::make_unique<CountedHold>(mainWindowHolds); },
            databasePath(),
            [] { return kSettingsInForce; },
            [](int n) { return u"スイッチ%1.png"_s.arg(n); },
            [this] { ++sounds; }};
  }
  // QTemporaryDir::path() has no trailing separator, so one is added before asking the store for
  // its path.
  QString databasePath() const { return results::ResultsStore::pathIn(dir.path() + u'/'); }
  void startTest(const QString& user, int trials) {
    page->userName()->setCurrentText(user);
    page->trialCount()->setValue(trials);
    QTest::mouseClick(page->startButton(), Qt::LeftButton);
  }
  // Runs the clock until the test is over and its end has been handled.
  void runTest() {
    // A cap of ten virtual minutes. advanceToNextTick failing means no timer is left to run.
    const std::int64_t cap = clock.nowMs() + 10 * 60 * 1000;
    while (page->testRunning() && clock.nowMs() < cap) ASSERT_TRUE(clock.advanceToNextTick());
    ASSERT_FALSE(page->testRunning());
    QCoreApplication::processEvents();
  }
  // Opens a separate store on the same file, so it sees only what the page actually wrote.
  std::vector<results::Session> kept(const QString& user, TestKind test = TestKind::Activation) {
    std::vector<results::Session> found;
    results::ResultsStore store(databasePath());
    EXPECT_FALSE(store.sessions({user, 1, test}, found));
    return found;
  }

  QTemporaryDir dir;
  ui::VirtualClock clock;
  ui_test::ClockInstalled installed{clock};
  ui_test::MessageRecorder messages;
  fakes::ScriptedController controller{&clock};
  // The main window's holds alive.
  int mainWindowHolds = 0;
  int sounds = 0;
  std::int64_t reactionMs = 230;
  std::int64_t seenAt = -1;
  bool unplugged = false;
  // Members are initialised in declaration order, and context() uses controller, clock and dir. So
  // page must stay declared last, which also makes it destroyed first.
  std::unique_ptr<trialpages::TrialPage> page = std::make_unique<trialpages::TrialPage>(context());
};

TEST_F(TrialPagesTest, AFinishedTestIsShownAtOnceAndKept) {
  int saved = 0;
  QObject::connect(page.get(), &trialpages::TrialPage::sessionSaved, [&] { ++saved; });
  startTest(u"やまだ"_s, 3);
  EXPECT_TRUE(page->testRunning());
  EXPECT_FALSE(page->startButton()->isEnabled());
  EXPECT_EQ(mainWindowHolds, 1);
  runTest();
  EXPECT_THAT(messages.shown, IsEmpty());
  EXPECT_EQ(saved, 1);
  // One sound per trial.
  EXPECT_EQ(sounds, 3);
  // The user sees the aqua at the read after the one that showed it.
  EXPECT_THAT(column(page->trialsTable(), 2), ElementsAre(u"231"_s, u"231"_s, u"231"_s));
  EXPECT_THAT(column(page->figuresTable(), 0),
              ElementsAre(u"平均"_s, u"中央値"_s, u"標準偏差"_s, u"最速"_s, u"最遅"_s, u"ミス"_s,
                          u"フライング"_s));
  // Row 1 is the second figure, whose value is 231 ms like every trial.
  EXPECT_EQ(page->figuresTable()->item(1, 1)->text(), u"231 ms"_s);
  EXPECT_EQ(page->savedNote()->text(), u"結果を保存しました。"_s);
  EXPECT_EQ(mainWindowHolds, 0);

  const auto found = kept(u"やまだ"_s);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].trials, page->lastSession().trials);
  EXPECT_EQ(found[0].pictureFile, u"スイッチ1.png"_s);
  EXPECT_EQ(found[0].settings, kSettingsInForce);
  EXPECT_EQ(found[0].prompts, (results::Prompts{true, true}));
  EXPECT_EQ(found[0].trialsAsked, 3);
  // The name just used moves to index 0 of the name list.
  EXPECT_EQ(page->userName()->findText(u"やまだ"_s), 0);
}

TEST_F(TrialPagesTest, WithTheAquaOffOnlyTheSoundPrompts) {
  // With the aqua prompt off, the script never sees aqua and never presses, yet the sound still
  // plays each trial.
  page->aquaPrompt()->setChecked(false);
  startTest(u"A.K."_s, 2);
  // Nobody sees a prompt: every trial is a miss.
  runTest();
  EXPECT_EQ(sounds, 2);
  EXPECT_THAT(column(page->trialsTable(), 1), ElementsAre(u"ミス"_s, u"ミス"_s));
  ASSERT_EQ(kept(u"A.K."_s).size(), 1u);
  EXPECT_EQ(kept(u"A.K."_s)[0].prompts, (results::Prompts{false, true}));
}

TEST_F(TrialPagesTest, EscapeStopsTheTestAndKeepsNothing) {
  page->show();
  // The page must be active for the Escape key click to reach it.
  QApplication::setActiveWindow(page.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
  startTest(u"やまだ"_s, 3);
  clock.advance(6000);
  ASSERT_TRUE(page->testRunning());
  QTest::keyClick(page->stopButton(), Qt::Key_Escape);
  EXPECT_FALSE(page->testRunning());
  EXPECT_TRUE(page->startButton()->isEnabled());
  EXPECT_EQ(page->trialsTable()->rowCount(), 0);
  EXPECT_EQ(mainWindowHolds, 0);
  // A further minute of virtual time shows no late save happens after the stop.
  clock.advance(60000);
  QCoreApplication::processEvents();
  EXPECT_TRUE(kept(u"やまだ"_s).empty());
}

// Leaving the page, minimising its window, or the controller going: the test ends, is
// said to have ended, and keeps nothing; the main window reads again.
TEST_F(TrialPagesTest, ATestEndedByHidingOrByTheControllerIsToldAndKeepsNothing) {
  struct Ending {
    const char* name;
    std::function<void()> end;
    QString message;
  };
  const QString hidden =
      u"テストの画面が隠れたため、テストを中止しました。\n中止したテストの結果は残していません。"_s;
  const std::vector<Ending> cases{
      {"the page hidden", [this] { page->hide(); }, hidden},
      {"the window minimised", [this] { page->setWindowState(Qt::WindowMinimized); }, hidden},
      {"the controller unplugged",
       [this] {
         unplugged = true;
         // Advancing 5 ms gives the controller a read after it was unplugged.
         clock.advance(5);
       },
       u"スイッチのコントローラーが読み取れなくなったため、テストを中止しました。\n"
       "中止したテストの結果は残していません。"_s},
  };
  for (const Ending& c : cases) {
    SCOPED_TRACE(c.name);
    unplugged = false;
    messages.shown.clear();
    // Un-minimises the page left minimised by the previous case before showing it again.
    page->setWindowState(Qt::WindowNoState);
    page->show();
    startTest(u"やまだ"_s, 3);
    clock.advance(3000);
    ASSERT_TRUE(page->testRunning());
    c.end();
    QCoreApplication::processEvents();
    EXPECT_FALSE(page->testRunning());
    EXPECT_EQ(messages.texts(), std::vector<QString>{c.message});
    EXPECT_TRUE(page->startButton()->isEnabled());
    EXPECT_EQ(page->trialsTable()->rowCount(), 0);
    EXPECT_EQ(mainWindowHolds, 0);
    clock.advance(60000);
    QCoreApplication::processEvents();
    // An empty store also shows the trials left were not stored as misses.
    EXPECT_TRUE(kept(u"やまだ"_s).empty()) << "nothing kept, no misses";
  }
}

TEST_F(TrialPagesTest, TheUserNameIsKeptAsTheFieldShowsIt) {
  // Leading and trailing spaces are trimmed while the inner space stays, and the session is kept
  // under the trimmed name.
  startTest(u"  山田 花子 "_s, 1);
  EXPECT_EQ(page->userName()->currentText(), u"山田 花子"_s);
  runTest();
  ASSERT_EQ(kept(u"山田 花子"_s).size(), 1u);
}

TEST_F(TrialPagesTest, WithoutAUserNoTestStarts) {
  startTest(u"  "_s, 3);
  EXPECT_FALSE(page->testRunning());
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, u"利用者の名前か頭文字を入れてください。"_s);
}

TEST_F(TrialPagesTest, ADatabaseThatCannotTakeTheTestLeavesTheResultsOnScreen) {
  QFile file(databasePath());
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("not a database, the user's own notes\n");
  file.close();
  const QByteArray before = results_testing::fileBytes(databasePath());
  startTest(u"やまだ"_s, 2);
  runTest();
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_TRUE(messages.shown[0].text.contains(databasePath()));
  EXPECT_TRUE(messages.shown[0].text.contains(u"結果は画面に残っています"_s));
  EXPECT_EQ(page->trialsTable()->rowCount(), 2);
  EXPECT_GT(page->figuresTable()->rowCount(), 0);
  EXPECT_EQ(page->savedNote()->text(), u"この結果は保存されていません。"_s);
  EXPECT_EQ(results_testing::fileBytes(databasePath()), before);
}

TEST_F(TrialPagesTest, HistoryShowsDeletesAndExportsTheChosenSessions) {
  for (int week = 0; week < 3; ++week) {
    // Reaction times of 200, 250 and 300 ms show up as 201, 251 and 301 ms, one read later.
    reactionMs = 200 + 50 * week;
    startTest(u"やまだ"_s, 3);
    runTest();
  }
  trialpages::HistoryPage history(databasePath());
  EXPECT_EQ(history.userChoice()->currentText(), u"やまだ"_s);
  ASSERT_EQ(history.sessionsTable()->rowCount(), 3);
  EXPECT_THAT(column(history.sessionsTable(), 2),
              ElementsAre(u"201 ms"_s, u"251 ms"_s, u"301 ms"_s));
  EXPECT_EQ(history.chartView()->chart()->series().size(), 2);

  // Another test kind has no sessions of hers.
  history.testChoice()->setCurrentIndex(1);
  EXPECT_EQ(history.sessionsTable()->rowCount(), 0);
  history.testChoice()->setCurrentIndex(0);

  std::vector<QString> asked;
  bool answer = false;
  // The dialog is replaced so the question is recorded; answering false first must leave all three
  // rows.
  history.confirm = [&](const QString& question) {
    asked.push_back(question);
    return answer;
  };
  history.sessionsTable()->selectRow(1);
  QTest::mouseClick(history.deleteButton(), Qt::LeftButton);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_TRUE(asked[0].contains(u"削除しますか"_s));
  EXPECT_EQ(history.sessionsTable()->rowCount(), 3);
  answer = true;
  // The row is selected again before the confirmed delete. Removing the middle session leaves 201
  // and 301.
  history.sessionsTable()->selectRow(1);
  QTest::mouseClick(history.deleteButton(), Qt::LeftButton);
  EXPECT_THAT(column(history.sessionsTable(), 2), ElementsAre(u"201 ms"_s, u"301 ms"_s));
  EXPECT_EQ(kept(u"やまだ"_s).size(), 2u);

  // Exports: the chosen rows, or every row shown when none is chosen.
  const QString csv = dir.filePath(u"書き出し.csv"_s), pdf = dir.filePath(u"書き出し.pdf"_s);
  // The save path is chosen by whether the filter mentions csv.
  history.chooseSaveFile = [&](const QString&, const QString& filter) {
    return filter.contains(u"csv"_s) ? csv : pdf;
  };
  history.sessionsTable()->clearSelection();
  QTest::mouseClick(history.csvButton(), Qt::LeftButton);
  // With no rows selected, both shown sessions are exported; 1 + 2 * 3 = 7 line ends for two
  // three-trial sessions.
  EXPECT_EQ(results_testing::fileBytes(csv).count("\r\n"), 1 + 2 * 3);
  history.sessionsTable()->selectRow(0);
  QTest::mouseClick(history.pdfButton(), Qt::LeftButton);
  // "%PDF" is the PDF file signature.
  EXPECT_TRUE(results_testing::fileBytes(pdf).startsWith("%PDF"));
  EXPECT_THAT(messages.shown, IsEmpty());
}

}  // namespace
