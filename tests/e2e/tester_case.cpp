#include "tests/e2e/tester_case.h"

void TesterCase::start() {
  tester = std::make_unique<Tester>(folder, box, screen, environment);
  ASSERT_TRUE(tester->waitForMainWindow())
      << "no main window; other copies running: [" << tester->otherCopies()
      << "]; the screen: " << screen.describe() << "\nthe program said:\n" << tester->log();
}

void TesterCase::closeAndWait() {
  tester->closeWindow();
  ASSERT_TRUE(tester->waitForExit(std::chrono::seconds(20))) << tester->log();
  EXPECT_EQ(tester->exitCode(), 0) << tester->log();
}
