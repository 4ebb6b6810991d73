// The start-up steps after the guard, in this process with fake platform services: the
// title, the main window shown, the notes dialog hidden, the loop until the main window
// closes, and 0 returned.

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include "app/program.h"
#include "notes/GuaidMain.h"
#include "tests/support/fakes/fake_platform.h"
#include "ui/application.h"
#include "ui/virtual_clock.h"

using namespace Qt::Literals::StringLiterals;

namespace {

TEST(Run, ShowsTheMainWindowKeepsTheNotesHiddenAndEndsWithTheMainWindow) {
  ui::VirtualClock clock;
  ui::app().setClock(&clock);
  fakes::FakePlatform fake(clock);

  QStringList visible;
  QStringList hidden;
  QString titleDuringRun;
  QString notesDialogCaption;
  QTimer::singleShot(200, [&] {
    titleDuringRun = ui::app().title();
    if (Guaid) notesDialogCaption = Guaid->caption();
    QWidget* main = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->windowTitle().isEmpty()) continue;
      (w->isVisible() ? visible : hidden).push_back(w->windowTitle());
      if (w->windowTitle() == u"「ぽちぽちテスター。」"_s) main = w;
    }
    if (main) main->close();
  });
  QTimer watchdog;
  watchdog.setSingleShot(true);
  watchdog.callOnTimeout([] { QApplication::exit(1); });
  watchdog.start(20000);

  EXPECT_EQ(app::run(fake.services()), 0);

  EXPECT_TRUE(watchdog.isActive()) << "the loop did not end when the main window closed";
  EXPECT_EQ(titleDuringRun, u"「ぽちぽちテスター。」"_s);
  EXPECT_EQ(visible, QStringList{u"「ぽちぽちテスター。」"_s});
  ASSERT_EQ(hidden.size(), 1);
  EXPECT_TRUE(hidden[0].startsWith(u"ご案内"_s));
  // The right-click on a picture reaches the dialog made at start, which is gone after.
  EXPECT_EQ(notesDialogCaption, u"ご案内"_s);
  EXPECT_EQ(Guaid, nullptr);
  ui::app().setClock(nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
