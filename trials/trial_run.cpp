/*
 * Drives a test as a state machine over the phases. Each read moves it from LetGo or Hold to
 * Waiting once the switch is at rest, and to Prompted when the random wait has passed. Then it
 * records a timed answer, anticipation or miss before beginning the next trial or finishing. dueMs
 * tells the reader when a read is needed without a switch change.
 */
#include "trials/trial_run.h"

#include <algorithm>

namespace trials {

using results::Outcome;
using results::Test;

TrialRun::TrialRun(TrialPlan plan, Hooks hooks, Random random, Now now)
    : plan_(plan), hooks_(std::move(hooks)), random_(std::move(random)), now_(std::move(now)) {}

bool TrialRun::atRest(bool pressed) const {
  return plan_.test == Test::Release ? pressed : !pressed;
}

int TrialRun::trialsDone() const {
  return int(std::count_if(trials_.begin(), trials_.end(), [](const results::Trial& t) {
    // Anticipations are retried, so they don't count towards plan_.trials: with 10 trials and 2
    // anticipations, 12 trials are stored.
    return t.outcome != Outcome::Anticipation;
  }));
}

void TrialRun::setPhase(Phase phase) {
  phase_ = phase;
  if (hooks_.phaseChanged) hooks_.phaseChanged(phase);
}

void TrialRun::start() {
  trials_.clear();
  lastPressed_ = false;
  beginTrial();
}

void TrialRun::stop() {
  if (phase_ == Phase::Prompted) hooks_.showPrompt(false);
  trials_.clear();
  setPhase(Phase::Idle);
}

void TrialRun::beginTrial() { setPhase(plan_.test == Test::Release ? Phase::Hold : Phase::LetGo); }

void TrialRun::beginWait(std::int64_t atMs) {
  waitStartMs_ = atMs;
  // With waits of 2000 to 5000 the draw might be 3100, so a wait begun at 10000 prompts at 13100.
  promptDueMs_ = atMs + random_(plan_.shortestWaitMs, plan_.longestWaitMs);
  setPhase(Phase::Waiting);
}

void TrialRun::prompt() {
  hooks_.showPrompt(true);
  promptMs_ = now_();
  setPhase(Phase::Prompted);
  if (hooks_.prompted) hooks_.prompted();
}

std::optional<std::int64_t> TrialRun::dueMs() const {
  if (phase_ == Phase::Waiting) return promptDueMs_;
  if (phase_ == Phase::Prompted) return promptMs_ + plan_.limitMs;
  return std::nullopt;
}

void TrialRun::record(Outcome outcome, std::int64_t ms) {
  trials_.push_back({outcome, ms});
  if (hooks_.trialDone) hooks_.trialDone(trials_.back());
}

void TrialRun::endPrompt() {
  hooks_.showPrompt(false);
  if (trialsDone() >= plan_.trials)
    finish();
  else
    beginTrial();
}

void TrialRun::finish() {
  setPhase(Phase::Finished);
  if (hooks_.finished) hooks_.finished();
}

void TrialRun::onRead(bool pressed, std::int64_t atMs) {
  const bool newPress = pressed && !lastPressed_;
  lastPressed_ = pressed;
  switch (phase_) {
    case Phase::Idle:
    case Phase::Finished:
      return;
    case Phase::LetGo:
    case Phase::Hold:
      if (atRest(pressed)) beginWait(atMs);
      return;
    case Phase::Waiting:
      if (!atRest(pressed)) {
        record(Outcome::Anticipation, atMs - waitStartMs_);
        beginTrial();
      } else if (atMs >= promptDueMs_) {
        prompt();
      }
      return;
    case Phase::Prompted: {
      const std::int64_t sincePrompt = atMs - promptMs_;
      // Timed by the device, a move can come after the prompt that was made before its
      // frame was shown: the user did not answer it.
      if (sincePrompt < 0 && !atRest(pressed)) {
        hooks_.showPrompt(false);
        record(Outcome::Anticipation, atMs - waitStartMs_);
        beginTrial();
        return;
      }
      // Repetition counts each new press within limitMs of its single prompt, then finishes the
      // whole test; trialsDone plays no part.
      if (plan_.test == Test::Repetition) {
        if (sincePrompt >= plan_.limitMs) {
          hooks_.showPrompt(false);
          finish();
        } else if (newPress) {
          record(Outcome::Timed, sincePrompt);
        }
      } else if (!atRest(pressed)) {
        record(Outcome::Timed, sincePrompt);
        endPrompt();
      } else if (sincePrompt >= plan_.limitMs) {
        // A miss is stored as the full limit, such as 10000, not the time of the read.
        record(Outcome::Miss, plan_.limitMs);
        endPrompt();
      }
      return;
    }
  }
}

}  // namespace trials
