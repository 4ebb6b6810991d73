#pragma once

// A case with the fake switch box plugged in, a fresh program folder and the tester
// started from it.

#include <gtest/gtest.h>

#include <memory>

#include "tests/e2e/switch_box.h"
#include "tests/e2e/tester.h"
#include "tests/e2e/user_steps.h"
#include "tests/e2e/x_screen.h"

class TesterCase : public testing::Test {
 protected:
  void SetUp() override { start(); }

  // Starts the program from the folder (again, after a close) and waits for its window;
  // a fatal failure if it does not come.
  void start();

  // The box exists before any program starts, so that it is there when they look.
  SwitchBox box;
  // What start() changes in the program's environment.
  EnvironmentChanges environment;
  XScreen screen;
  ProgramFolder folder;
  std::unique_ptr<Tester> tester;
};
