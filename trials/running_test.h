#pragma once

// A test while it runs: the main window held, the chosen switch's presses and let-gos
// taken with the device's times (or, where the device gives none, from the controller read
// every millisecond), the trials on them. The main window is let go when the test
// finishes, is stopped or goes.

#include <memory>

#include "host/main_window_service.h"
#include "trials/device_reader.h"
#include "trials/test_reader.h"
#include "trials/trial_run.h"

namespace trials {

// A random wait in [lowest, highest], drawn anew for each prompt.
std::int64_t randomWait(std::int64_t lowest, std::int64_t highest);

class RunningTest {
 public:
  // buttonEvents: the controller's changes with the device's times; without them, or
  // while the device gives none, the test reads the controller every millisecond.
  RunningTest(platform::Controller& controller, platform::ButtonEvents* buttonEvents,
              ui::ClockService& clock, int switchNumber, TrialPlan plan,
              std::unique_ptr<host::MainWindowHold> mainWindowHold, TrialRun::Hooks hooks,
              TrialRun::Random random = randomWait);
  ~RunningTest();
  RunningTest(const RunningTest&) = delete;
  RunningTest& operator=(const RunningTest&) = delete;

  // Stops half-way: nothing of the test is kept.
  void stop();
  const TrialRun& run() const { return run_; }
  bool running() const { return device_ ? device_->running() : reader_->running(); }
  // Whether the presses carry the device's times.
  bool deviceTimed() const { return device_ != nullptr; }

 private:
  void end();

  std::unique_ptr<host::MainWindowHold> mainWindowHold_;
  // One of the two.
  std::unique_ptr<DeviceReader> device_;
  std::unique_ptr<TestReader> reader_;
  std::function<void()> controllerLost_;
  TrialRun run_;
};

}  // namespace trials
