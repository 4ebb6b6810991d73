/*
 * Starts the tester from the case's members and awaits its main window.
 */
#include "tests/e2e/tester_case.h"

void TesterCase::start() {
  tester = std::make_unique<Tester>(folder, box, screen, environment);
  ASSERT_NO_FATAL_FAILURE(steps::waitForMainWindow(*tester, screen));
}
