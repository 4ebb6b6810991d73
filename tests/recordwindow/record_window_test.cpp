// The record window as the main window opens it: by F2 and by the menu of a right-click on
// the main window's bare surface, loaded from the module in the build's program folder.
#include <gtest/gtest.h>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

#include "app/program.h"
#include "app/record_window_opener.h"
#include "record/switch_record.h"
#include "tests/mainwindow/window_fixture.h"
#include "tests/support/fakes/queued_button_events.h"
#include "tests/support/wait_until.h"

namespace {

using namespace Qt::Literals::StringLiterals;

class RecordWindowTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    window->observeSwitches(record);
    opener = std::make_unique<app::RecordWindowOpener>(
        moduleFolder, app::recordWindowContext(*window, record, buttonEvents));
    window->ShowRecord = [this] { opener->open(); };
  }
  void TearDown() override {
    opener.reset();
    MainWindowTest::TearDown();
  }

  // F2 is a shortcut of the main window, which a desktop gives it once the window is active.
  void showActiveWindow() {
    showWindow();
    ASSERT_FALSE(HasFatalFailure());
    window->widget()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window->widget()));
  }

  // Right-clicks the main window's surface at a point, answering the menu, if one opens,
  // with its entry `choose` (none: the menu is closed). The entries the menu offered.
  QStringList rightClick(QPoint at, const QString& choose = {}) {
    QStringList offered;
    QTimer::singleShot(0, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu) return;
      QAction* chosen = nullptr;
      for (QAction* action : menu->actions()) {
        offered << action->text();
        if (action->text() == choose) chosen = action;
      }
      if (chosen) chosen->trigger();
      menu->close();
    });
    QWidget* surface = window->widget();
    QWidget* target = surface->childAt(at) ? surface->childAt(at) : surface;
    QContextMenuEvent event(QContextMenuEvent::Mouse, target->mapFrom(surface, at),
                            surface->mapToGlobal(at));
    QApplication::sendEvent(target, &event);
    QApplication::processEvents();
    return offered;
  }

  // A point of the main window's own surface that no control covers.
  QPoint bareSurface() const {
    QWidget* surface = window->widget();
    for (int y = surface->height() - 2; y > 0; y -= 3)
      for (int x = 2; x < surface->width(); x += 3)
        if (!surface->childAt(x, y)) return {x, y};
    ADD_FAILURE() << "no bare surface";
    return {};
  }

  QString moduleFolder = QStringLiteral(POCHI_PROGRAM_DIR "/");
  // On the window's virtual clock, as the program's record is on the steady one.
  record::SwitchRecord record{[this] { return std::chrono::milliseconds(clock.nowMs()); }};
  fakes::QueuedButtonEvents buttonEvents;
  std::unique_ptr<app::RecordWindowOpener> opener;
};

TEST_F(RecordWindowTest, NothingIsLoadedBeforeTheWindowIsAskedFor) {
  showWindow();
  EXPECT_EQ(opener->window(), nullptr);
}

TEST_F(RecordWindowTest, F2OpensTheRecordBesideTheMainWindowAndAgainBringsTheSameForward) {
  showActiveWindow();
  ASSERT_FALSE(HasFatalFailure());
  QTest::keyClick(window->widget(), Qt::Key_F2);
  QWidget* shown = opener->window();
  ASSERT_NE(shown, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(shown));
  EXPECT_EQ(shown->windowTitle(), u"記録"_s);
  EXPECT_TRUE(shown->isWindow());
  EXPECT_EQ(shown->windowModality(), Qt::NonModal) << "the tester goes on beside it";
  // Beside the main window where the desktop has room for it.
  const QRect main = window->widget()->frameGeometry();
  const QRect desk = shown->screen()->availableGeometry();
  if (desk.right() > main.right() + shown->width()) {
    EXPECT_GT(shown->frameGeometry().left(), main.right());
  } else if (main.left() - shown->width() > desk.left()) {
    EXPECT_LT(shown->frameGeometry().right(), main.left());
  }
  EXPECT_TRUE(desk.contains(shown->frameGeometry().topLeft()));
  auto* pages = shown->findChild<QTabWidget*>();
  ASSERT_NE(pages, nullptr);
  EXPECT_GE(pages->count(), 1);

  shown->hide();
  showActiveWindow();
  ASSERT_FALSE(HasFatalFailure());
  QTest::keyClick(window->widget(), Qt::Key_F2);
  EXPECT_EQ(opener->window(), shown);
  EXPECT_TRUE(shown->isVisible());
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(RecordWindowTest, TheOpenWindowFollowsThePressesTheEngineReads) {
  showActiveWindow();
  ASSERT_FALSE(HasFatalFailure());
  QTest::keyClick(window->widget(), Qt::Key_F2);
  ASSERT_NE(opener->window(), nullptr);
  // The pages of the tests have tables too: this one, by the name a screen reader says.
  QTableWidget* table = nullptr;
  for (auto* candidate : opener->window()->findChildren<QTableWidget*>())
    if (candidate->accessibleName() == u"スイッチごとの記録"_s) table = candidate;
  ASSERT_NE(table, nullptr);
  EXPECT_TRUE(table->isVisible());
  EXPECT_EQ(table->rowCount(), 0);
  // Switch 3 twice, on the window's own ticks.
  fake->controller.setScript(fakes::overTime({{15, 4}, {95, 0}, {305, 4}, {405, 0}}));
  clock.advance(500);
  ASSERT_EQ(record.presses().size(), 2u);
  ASSERT_TRUE(test_support::waitUntil([&] { return table->rowCount() == 1; }))
      << "the table shows " << table->rowCount() << " rows";
  EXPECT_EQ(table->verticalHeaderItem(0)->text(), u"スイッチ 3"_s);
  EXPECT_EQ(table->item(0, 0)->text(), u"2"_s);
  EXPECT_EQ(table->item(0, 5)->text(), u"290 ミリ秒"_s)
      << "from the tick at 20 ms to the one at 310 ms";
}

TEST_F(RecordWindowTest, RightClickOnTheBareSurfaceOffersTheRecord) {
  showWindow();
  EXPECT_EQ(rightClick(bareSurface(), u"記録…"_s), QStringList{u"記録…"_s});
  ASSERT_NE(opener->window(), nullptr);
  EXPECT_TRUE(opener->window()->isVisible());
}

TEST_F(RecordWindowTest, RightClickOnAControlOffersNoMenu) {
  showWindow();
  for (ui::Control* control : std::initializer_list<ui::Control*>{
           &window->Panel3, &window->Image5, &window->GroupBox1, &window->Button1}) {
    const QPoint centre =
        control->widget()->mapTo(window->widget(), control->widget()->rect().center());
    EXPECT_TRUE(rightClick(centre).isEmpty());
  }
  EXPECT_EQ(opener->window(), nullptr);
}

TEST_F(RecordWindowTest, AModuleThatCannotBeLoadedIsToldAndTheTesterGoesOn) {
  QTemporaryDir empty;
  moduleFolder = empty.path() + u"/"_s;
  opener = std::make_unique<app::RecordWindowOpener>(
      moduleFolder, app::recordWindowContext(*window, record, buttonEvents));
  showActiveWindow();
  ASSERT_FALSE(HasFatalFailure());
  QTest::keyClick(window->widget(), Qt::Key_F2);
  EXPECT_EQ(opener->window(), nullptr);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_TRUE(messages.shown[0].text.startsWith(u"記録のウィンドウを開けません。"_s));
  EXPECT_TRUE(window->widget()->isVisible());
}

}  // namespace
