#pragma once

// A test while it runs: the main window held, the controller read every millisecond for
// the chosen switch, the trials on those reads. The main window is let go when the test
// finishes, is stopped or goes.

#include <memory>

#include "host/main_window_service.h"
#include "trials/test_reader.h"
#include "trials/trial_run.h"

namespace trials {

// A random wait in [lowest, highest], drawn anew for each prompt.
std::int64_t randomWait(std::int64_t lowest, std::int64_t highest);

class RunningTest {
 public:
  RunningTest(platform::Controller& controller, ui::ClockService& clock, int switchNumber,
              TrialPlan plan, std::unique_ptr<host::MainWindowHold> mainWindowHold,
              TrialRun::Hooks hooks, TrialRun::Random random = randomWait);
  ~RunningTest();
  RunningTest(const RunningTest&) = delete;
  RunningTest& operator=(const RunningTest&) = delete;

  // Stops half-way: nothing of the test is kept.
  void stop();
  const TrialRun& run() const { return run_; }
  bool running() const { return reader_.running(); }

 private:
  void end();

  std::unique_ptr<host::MainWindowHold> mainWindowHold_;
  TestReader reader_;
  std::function<void()> controllerLost_;
  TrialRun run_;
};

}  // namespace trials
