/*
 * Asks the current script for each read's reading, passing the read index since the script was set
 * and the clock's time, and fills the button word only on success. The free functions build
 * ready-made scripts from runs, time steps or presses.
 */
#include "tests/support/fakes/scripted_controller.h"

#include <memory>
#include <string>
#include <utility>

#include "tests/support/fakes/event_log.h"
#include "ui/clock.h"

namespace fakes {

Reading Reading::failed() {
  Reading r;
  r.ok = false;
  return r;
}

ScriptedController::ScriptedController(const ui::ClockService* clock, EventLog* log)
    : clock_(clock), log_(log), script_(always(0)) {}

void ScriptedController::setScript(Script script) {
  script_ = std::move(script);
  // Resetting the index makes each new script start at read 0.
  scriptReads_ = 0;
}

bool ScriptedController::read(platform::JoyInfoEx& info) {
  // Without a clock every script sees time 0.
  const Reading r = script_(scriptReads_, clock_ ? clock_->nowMs() : 0);
  ++scriptReads_;
  ++totalReads_;
  // Even without per-read entries the sync runs, so watched state changes are stamped at each
  // read.
  if (log_) {
    if (logEachRead_)
      log_->record("read", r.ok ? std::to_string(r.buttons) : std::string("failed"));
    else
      log_->sync();
  }
  // A failed read leaves info exactly as the caller passed it.
  if (!r.ok) return false;
  info.dwButtons = r.buttons;
  return true;
}

ScriptedController::Script always(Reading reading) {
  return [reading](std::int64_t, std::int64_t) { return reading; };
}

ScriptedController::Script perRead(std::vector<Run> runs) {
  return [runs = std::move(runs)](std::int64_t index, std::int64_t) {
    for (const Run& run : runs) {
      // The index is walked through the runs: with runs {4,2},{failed,1}, index 2 minus 2 is 0,
      // which lands on the failed run.
      if (index < run.reads) return run.reading;
      index -= run.reads;
    }
    // With no runs every read gives a successful 0.
    return runs.empty() ? Reading() : runs.back().reading;
  };
}

ScriptedController::Script overTime(std::vector<Step> steps) {
  return [steps = std::move(steps)](std::int64_t, std::int64_t nowMs) {
    Reading current;
    for (const Step& step : steps) {
      // The loop stops at the first step still in the future, so steps are expected in rising time
      // order.
      if (nowMs < step.fromMs) break;
      current = step.reading;
    }
    return current;
  };
}

ScriptedController::Script pressesOfReads(std::vector<Press> presses) {
  struct Progress {
    std::size_t next = 0;
    std::int64_t readsLeft = 0;
  };
  // The press progress lives outside the index and is shared by every copy of the script, so
  // copies advance one sequence.
  auto progress = std::make_shared<Progress>();
  return [presses = std::move(presses), progress](std::int64_t, std::int64_t nowMs) -> Reading {
    Progress& p = *progress;
    // A press starts only when the previous one is spent and its time has come; two presses both
    // due at 100 therefore run back to back.
    if (p.readsLeft == 0 && p.next < presses.size() && nowMs >= presses[p.next].fromMs)
      p.readsLeft = presses[p.next++].reads;
    if (p.readsLeft == 0) return 0;
    --p.readsLeft;
    return presses[p.next - 1].buttons;
  };
}

}  // namespace fakes
