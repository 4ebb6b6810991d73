// Which copies of the program may run at the same time: one a program file name for each
// user. A second start of the same file is refused with a message; a copy under another
// file name runs beside the first.

#include <gtest/gtest.h>

#include "platform/instance_guard.h"
#include "tests/e2e/message_text.h"
#include "tests/e2e/tester_case.h"

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

using SecondStart = TesterCase;

TEST_F(SecondStart, IsRefusedWithTheMessageAndTheFirstKeepsWorking) {
  // The tremor filter's hold test is far too slow under umockdev (see the reactions).
  ASSERT_TRUE(tester->clickAndSeeChange(places::tremorBox));
  const QRect firstArea = tester->clientArea();

  Tester second(folder, box, screen);
  const auto message = second.waitForDialog(30s);
  ASSERT_TRUE(message) << second.log();
  EXPECT_EQ(second.dialogs().size(), 1u) << "the second start made a window";
  // Shown before the program has its title: the caption comes from its file name.
  EXPECT_EQ(screen.title(*message), u"Pochiponsw"_s);
  const double difference = waitForMessageText(
      screen, *message,
      u"二重起動は出来ません。「ぽちぽちテスター。」 はすでに実行されています！"_s);
  EXPECT_LT(difference, 0.1) << "a different text";
  EXPECT_TRUE(second.running()) << "gone before its message was answered";
  ASSERT_NO_FATAL_FAILURE(steps::answer(second, *message));
  ASSERT_TRUE(second.waitForExit(10s)) << "the second start goes on after its message";
  EXPECT_EQ(second.exitCode(), 0);

  ASSERT_TRUE(tester->running());
  EXPECT_EQ(screen.title(tester->window()), Tester::title());
  EXPECT_EQ(tester->clientArea(), firstArea) << "the first window was moved or resized";
  EXPECT_TRUE(screen.answersPing(tester->window(), 5s));
  box.press({3});
  EXPECT_TRUE(tester->whenPanelShows(3, colors::aqua, 5s)) << "the first start stopped working";
  box.release({3});
}

TEST_F(SecondStart, UnderAnotherFileNameRunsBesideTheFirst) {
  const ProgramFolder renamed(u"SwitchTester.bin"_s);
  Tester other(renamed, box, screen);
  ASSERT_NO_FATAL_FAILURE(steps::waitForMainWindow(other, screen));
  EXPECT_NE(other.window(), tester->window());
  EXPECT_TRUE(other.dialogs().empty()) << "the copy under another name was refused";
  EXPECT_TRUE(tester->dialogs().empty());
  EXPECT_TRUE(screen.answersPing(tester->window(), 5s));
  EXPECT_TRUE(screen.answersPing(other.window(), 5s));
}

// Another process, no copy of the program, holds the name of the program's file: the
// start is refused all the same, with a caption made from that file name.
TEST(HeldName, BlocksTheStartWithTheMessageCaptionedFromTheFileName) {
  SwitchBox box;
  XScreen screen;
  const ProgramFolder folder(u"HeldName"_s);
  ASSERT_EQ(platform::InstanceGuard::acquire("HeldName"), platform::GuardResult::Created);

  Tester blocked(folder, box, screen);
  const auto message = blocked.waitForDialog(30s);
  ASSERT_TRUE(message) << blocked.log();
  EXPECT_EQ(screen.title(*message), u"Heldname"_s);
  EXPECT_EQ(blocked.dialogs().size(), 1u) << "a main window beside the message";
  ASSERT_NO_FATAL_FAILURE(steps::answer(blocked, *message));
  ASSERT_TRUE(blocked.waitForExit(10s)) << "the start goes on after its message";
  EXPECT_EQ(blocked.exitCode(), 0);
}

}  // namespace
