// The built program on a private X display with a window manager, looked at as the user
// sees it: its window, its title bar and the eight white panels.

#include <QCoreApplication>
#include <QThread>
#include <gtest/gtest.h>

#include "tests/app/program_copies.h"

using namespace Qt::Literals::StringLiterals;
using namespace testing_x;

namespace {

TEST(EndToEnd, StartsWithItsWindowTitleAndEightWhitePanels) {
  ProgramCopies copies;
  copies.copyAs(u"PochiponSW"_s);
  QProcess& program = copies.start(u"PochiponSW"_s);
  const auto windows = waitForWindows(u"^「ぽちぽちテスター。」$"_s, 1);
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_EQ(netWmName(windows[0]), u"「ぽちぽちテスター。」"_s);

  const QRect client = clientArea(windows[0]);
  EXPECT_EQ(client.width(), 846);
  ASSERT_GE(client.height(), 304 + 140) << "both rows of panels are shown";

  // Give the window a moment to paint, then look at the screen.
  QImage screen;
  for (int attempt = 0; attempt < 50; ++attempt) {
    screen = screenshot();
    if (!screen.isNull() &&
        screen.pixelColor(client.topLeft() + QPoint(8 + 4, 152 + 70)) == QColor(Qt::white))
      break;
    QThread::msleep(100);
  }
  ASSERT_FALSE(screen.isNull());

  const int lefts[] = {8, 219, 429, 640};
  const int tops[] = {152, 304};
  // Points of each panel outside its picture box and caption, and one point between
  // the rows, on the window's own background.
  for (int n = 0; n < 8; ++n) {
    SCOPED_TRACE(n + 1);
    const QPoint panel = client.topLeft() + QPoint(lefts[n % 4], tops[n / 4]);
    for (const QPoint inside : {QPoint(4, 70), QPoint(196, 70), QPoint(100, 4), QPoint(100, 136)})
      EXPECT_EQ(screen.pixelColor(panel + inside), QColor(Qt::white)) << inside.x() << ","
                                                                       << inside.y();
  }
  EXPECT_NE(screen.pixelColor(client.topLeft() + QPoint(100, 298)), QColor(Qt::white));

  EXPECT_EQ(program.state(), QProcess::Running);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
