#pragma once

// A test while it runs: the main window's timers held still, the controller read every
// millisecond for the chosen switch, the trials on those reads. The timers are given back
// as they were when the test finishes, is stopped or goes.

#include <memory>
#include <optional>
#include <vector>

#include "trials/paused_timers.h"
#include "trials/test_reader.h"
#include "trials/trial_run.h"

namespace trials {

// A random wait in [lowest, highest], drawn anew for each prompt.
std::int64_t randomWait(std::int64_t lowest, std::int64_t highest);

class RunningTest {
 public:
  RunningTest(platform::Controller& controller, ui::ClockService& clock, int switchNumber,
              TrialPlan plan, std::vector<ui::Timer*> mainTimers, TrialRun::Hooks hooks,
              TrialRun::Random random = randomWait);
  ~RunningTest();
  RunningTest(const RunningTest&) = delete;
  RunningTest& operator=(const RunningTest&) = delete;

  // Stops half-way: nothing of the test is kept.
  void stop();
  const TrialRun& run() const { return run_; }
  bool running() const { return reader_.running(); }

 private:
  void end();

  std::optional<PausedTimers> paused_;
  TestReader reader_;
  std::function<void()> controllerLost_;
  TrialRun run_;
};

}  // namespace trials
