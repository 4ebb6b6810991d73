// The start-up steps after the guard, in this process with fake platform services: the
// title, the main window shown, the notes dialog hidden, the loop until the main window
// closes, and 0 returned.

#include <gtest/gtest.h>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <vector>

#include "app/program.h"
#include "platform/program_folder.h"
#include "tests/support/fakes/fake_platform.h"
#include "tests/support/fakes/queued_button_events.h"
#include "tests/support/message_recorder.h"
#include "ui/application.h"
#include "ui/virtual_clock.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// A spot on switch 1's picture, in the main window.
constexpr QPoint kOnPicture1(30, 170);

QStringList windowTitles() {
  QStringList titles;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (!w->windowTitle().isEmpty()) titles.push_back(w->windowTitle());
  return titles;
}

TEST(Run, ShowsTheMainWindowKeepsTheNotesHiddenAndEndsWithTheMainWindow) {
  ui::VirtualClock clock;
  const ui_test::ClockInstalled installed(clock);
  fakes::FakePlatform fake(clock);
  fakes::QueuedButtonEvents buttonEvents;
  const ui_test::MessageRecorder messages;

  QStringList visible;
  QStringList hidden;
  QString titleDuringRun;
  QTimer::singleShot(200, [&] {
    titleDuringRun = ui::app().title();
    QWidget* main = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->windowTitle().isEmpty()) continue;
      (w->isVisible() ? visible : hidden).push_back(w->windowTitle());
      if (w->windowTitle() == u"「ぽちぽちテスター。」"_s) main = w;
    }
    if (!main) return;
    // No notes file lies beside the test program: the dialog's load refuses the file.
    if (QWidget* picture = main->childAt(kOnPicture1))
      QTest::mouseClick(picture, Qt::RightButton, {}, picture->mapFrom(main, kOnPicture1));
    main->close();
  });
  QTimer watchdog;
  watchdog.setSingleShot(true);
  watchdog.callOnTimeout([] { QApplication::exit(1); });
  watchdog.start(20000);

  EXPECT_EQ(app::run(fake.services(), buttonEvents), 0);

  EXPECT_TRUE(watchdog.isActive()) << "the loop did not end when the main window closed";
  EXPECT_EQ(titleDuringRun, u"「ぽちぽちテスター。」"_s);
  EXPECT_EQ(visible, QStringList{u"「ぽちぽちテスター。」"_s});
  ASSERT_EQ(hidden.size(), 1);
  EXPECT_TRUE(hidden[0].startsWith(u"ご案内"_s));
  // The right-click on a picture reaches the dialog made at start, which is gone after.
  EXPECT_EQ(messages.texts(),
            std::vector{u"ファイル "_s + platform::programFolder() + u"1.txt は開けません"_s});
  EXPECT_FALSE(windowTitles().contains(u"ご案内"_s));
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
