#pragma once

// One switch performance test, run on the test reader's reads: random waits, the
// prompt, the timing of each answer, anticipations and misses. Nothing is kept until the
// test has finished; a stopped test keeps nothing.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "results/session.h"

namespace trials {

struct TrialPlan {
  results::Test test = results::Test::Activation;
  int trials = 10;               // activation and release
  std::int64_t limitMs = 10000;  // no answer by then is a miss; for repetition, the run
  std::int64_t shortestWaitMs = 2000;
  std::int64_t longestWaitMs = 5000;
};

// What the user is asked to do at the moment, for the window to say.
enum class Phase {
  Idle,
  LetGo,     // let the switch go before the wait can begin
  Hold,      // press and hold the switch (release test)
  Waiting,   // the random wait before the prompt
  Prompted,  // the prompt is shown: answer now
  Finished,
};

class TrialRun {
 public:
  struct Hooks {
    // Shows or takes away the prompt, returning once its frame has been handed to the
    // display; the prompt's time is taken after it returns.
    std::function<void(bool shown)> showPrompt;
    // Called once the prompt's time is taken: what goes with the prompt (its sound) and
    // may take time to start must not move it.
    std::function<void()> prompted;
    std::function<void(Phase)> phaseChanged;
    std::function<void(const results::Trial&)> trialDone;  // anticipations too
    std::function<void()> finished;
    // The controller could no longer be read: the test has stopped and keeps nothing.
    std::function<void()> controllerLost;
  };
  // A number in [lowest, highest], for the random waits.
  using Random = std::function<std::int64_t(std::int64_t lowest, std::int64_t highest)>;
  using Now = std::function<std::int64_t()>;

  TrialRun(TrialPlan plan, Hooks hooks, Random random, Now now);

  void start();
  // Stops half-way: the prompt goes, the trials so far are dropped.
  void stop();
  // One read of the switch, at the time it was read.
  void onRead(bool pressed, std::int64_t atMs);
  // When the run next has something to do without a change of the switch: the prompt
  // after its wait, the limit of an answer; nothing while it waits for the switch.
  std::optional<std::int64_t> dueMs() const;

  Phase phase() const { return phase_; }
  const TrialPlan& plan() const { return plan_; }
  // Every trial so far in order, anticipations included.
  const std::vector<results::Trial>& trials() const { return trials_; }
  // Trials answered or missed, of plan().trials.
  int trialsDone() const;

 private:
  void setPhase(Phase phase);
  void beginTrial();
  void beginWait(std::int64_t atMs);
  void prompt();
  void record(results::Outcome outcome, std::int64_t ms);
  void endPrompt();
  void finish();
  // Pressed is the resting state of the release test's switch.
  bool atRest(bool pressed) const;

  TrialPlan plan_;
  Hooks hooks_;
  Random random_;
  Now now_;
  Phase phase_ = Phase::Idle;
  std::vector<results::Trial> trials_;
  bool lastPressed_ = false;
  std::int64_t waitStartMs_ = 0;
  std::int64_t promptDueMs_ = 0;
  std::int64_t promptMs_ = 0;
};

}  // namespace trials
