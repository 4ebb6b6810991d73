/*
 * Carries out the user steps declared beside it through the Tester and xdotool, each stopping the
 * calling case with a gtest fatal assertion when the window does not show the step's outcome. An
 * ASSERT inside these void functions only returns from the step, so callers wrap each call in
 * ASSERT_NO_FATAL_FAILURE to stop the case itself. Failure messages carry the program's log, and
 * the screen's description where the window's place matters.
 */
#include "tests/e2e/user_steps.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace steps {

void waitForMainWindow(Tester& tester, const XScreen& screen) {
  ASSERT_TRUE(tester.waitForMainWindow())
      << "no main window; other copies running: [" << tester.otherCopies()
      << "]; the screen: " << screen.describe() << "\nthe program said:\n"
      << tester.log();
}

void closeAndWait(Tester& tester) {
  tester.closeWindow();
  // The exit code is checked with EXPECT, so a program that ends with a nonzero code still lets
  // the case go on.
  ASSERT_TRUE(tester.waitForExit(20s)) << tester.log();
  EXPECT_EQ(tester.exitCode(), 0) << tester.log();
}

void answer(Tester& tester, XWindow box) {
  // The box is activated first so that the Return below goes to it and not to the main window.
  xdotool::activate(box);
  ASSERT_TRUE(tester.waitForFocus(box, 10s)) << "the message box does not get the focus";
  xdotool::key(u"Return"_s);
}

void restore(Tester& tester, const XScreen& screen) {
  // The waits are ordered: shown again, then focused, then its frame at full size, then a ping, so
  // a later click lands on the client area.
  xdotool::activate(tester.window());
  ASSERT_TRUE(waitUntil([&] { return !screen.minimized(tester.window()); }, 10s));
  ASSERT_TRUE(tester.waitForFocus(tester.window(), 10s));
  ASSERT_TRUE(waitUntil([&] { return screen.frameSettled(tester.window()); }, 10s))
      << screen.describe();
  // The exposures of the frame's last change reached the program before this ping.
  ASSERT_TRUE(screen.answersPing(tester.window(), 10s));
}

void chooseFourSwitches(Tester& tester) {
  tester.click(places::switchCount.point());
  xdotool::key(u"ctrl+a"_s);
  xdotool::type(u" 4"_s);
  // The new count shows as the window growing to the outer height of four switches.
  ASSERT_TRUE(tester.waitForOuterHeight(kFourSwitchesHeight))
      << "outer height " << tester.outerHeight();
}

void turnOnEventOption(Tester& tester) {
  // The tremor box is clicked before the event option.
  ASSERT_TRUE(tester.clickAndSeeChange(places::tremorBox));
  ASSERT_TRUE(tester.clickAndSeeChange(places::eventOption));
  ASSERT_TRUE(tester.waitForOuterHeight(kEventOptionHeight))
      << "the window keeps outer height " << tester.outerHeight();
}

}  // namespace steps
