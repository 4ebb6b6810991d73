#pragma once

// Steps the cases take on the program as its user would, each with the fatal failure the
// case stops at when the window does not show the step's outcome.

#include "tests/e2e/tester.h"
#include "tests/e2e/x_screen.h"

namespace steps {

// The outer height of the window with four switches, and with the event option on.
inline constexpr int kFourSwitchesHeight = 324;
inline constexpr int kEventOptionHeight = 172;

// Waits for the main window of a program just started.
void waitForMainWindow(Tester& tester, const XScreen& screen);
// Closes the window as its close box does and waits for the program to end well.
void closeAndWait(Tester& tester);
// Answers a message box with Return once it has the focus.
void answer(Tester& tester, XWindow box);
// Brings the minimised window back, as from the task bar, and waits until it is whole on
// the screen and the program has handled its exposure.
void restore(Tester& tester, const XScreen& screen);
// Typed into the count box, as a user may do as well as choosing from its list.
void chooseFourSwitches(Tester& tester);
// The event option on, with the tremor filter off first: its hold test is far too slow
// under umockdev (see the reactions).
void turnOnEventOption(Tester& tester);

}  // namespace steps
