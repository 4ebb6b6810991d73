// Real copies of the program under one file name and under two, on a private X display.

#include <QCoreApplication>
#include <gtest/gtest.h>

#include "platform/instance_guard.h"
#include "tests/app/program_copies.h"

using namespace Qt::Literals::StringLiterals;
using namespace testing_x;

namespace {

// Anchored at both ends, so only a window whose title is exactly the main window's matches.
const QString kMainWindow = u"^「ぽちぽちテスター。」$"_s;

// The user answers a message box with Return.
void closeMessageBox(const QString& window) {
  // With --sync, xdotool waits until the box is active, so the Return reaches it and not another
  // window.
  runTool(u"xdotool"_s, {u"windowactivate"_s, u"--sync"_s, window});
  runTool(u"xdotool"_s, {u"key"_s, u"Return"_s});
}

TEST(Instances, SecondStartOfTheSameFileIsRefusedAndTheFirstCopyIsLeftAlone) {
  ProgramCopies copies;
  copies.copyAs(u"PochiponSW"_s);
  QProcess& first = copies.start(u"PochiponSW"_s);
  const auto mainWindows = waitForWindows(kMainWindow, 1);
  ASSERT_EQ(mainWindows.size(), 1u);
  const QRect firstArea = clientArea(mainWindows[0]);

  // Started while the first copy runs, under the same file name.
  QProcess& second = copies.start(u"PochiponSW"_s);
  // Its message box has the default title: the file name cut at its first dot, the
  // letters after the first in lower case.
  const auto refusals = waitForWindows(u"^Pochiponsw$"_s, 1);
  ASSERT_EQ(refusals.size(), 1u);
  // The refused copy stays running while its box waits for an answer, and it adds no main window.
  EXPECT_EQ(second.state(), QProcess::Running);
  EXPECT_EQ(windowsNamed(kMainWindow), mainWindows) << "the second copy made a window";

  closeMessageBox(refusals[0]);
  // Answering the box must let the refused copy end normally with code 0 within 20 seconds.
  ASSERT_TRUE(second.waitForFinished(20000));
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 0);

  // The first copy keeps running, with the same single window at the same place and size.
  EXPECT_EQ(first.state(), QProcess::Running);
  EXPECT_EQ(windowsNamed(kMainWindow), mainWindows);
  EXPECT_EQ(clientArea(mainWindows[0]), firstArea);
}

TEST(Instances, CopiesUnderDifferentFileNamesRunSideBySide) {
  ProgramCopies copies;
  copies.copyAs(u"PochiponSW"_s);
  copies.copyAs(u"SwitchTester.bin"_s);
  QProcess& one = copies.start(u"PochiponSW"_s);
  ASSERT_EQ(waitForWindows(kMainWindow, 1).size(), 1u);
  QProcess& other = copies.start(u"SwitchTester.bin"_s);
  EXPECT_EQ(waitForWindows(kMainWindow, 2).size(), 2u);
  // No refusal box under either file name shows that the two names do not block each other.
  EXPECT_TRUE(windowsNamed(u"^Pochiponsw$"_s).empty());
  EXPECT_TRUE(windowsNamed(u"^Switchtester$"_s).empty());
  EXPECT_EQ(one.state(), QProcess::Running);
  EXPECT_EQ(other.state(), QProcess::Running);
}

TEST(Instances, AnotherProgramHoldingTheSameNameBlocksTheStart) {
  ProgramCopies copies;
  copies.copyAs(u"HeldName"_s);
  // The test process takes the name itself, so the copy meets a name held by something other than
  // another copy of the program.
  ASSERT_EQ(platform::InstanceGuard::acquire("HeldName"), platform::GuardResult::Created);
  QProcess& blocked = copies.start(u"HeldName"_s);
  const auto refusals = waitForWindows(u"^Heldname$"_s, 1);
  ASSERT_EQ(refusals.size(), 1u);
  EXPECT_TRUE(windowsNamed(kMainWindow).empty());
  closeMessageBox(refusals[0]);
  ASSERT_TRUE(blocked.waitForFinished(20000));
  EXPECT_EQ(blocked.exitCode(), 0);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
