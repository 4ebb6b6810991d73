#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/controller.h"

namespace ui {
class ClockService;
}

namespace fakes {

class EventLog;

// What one controller read gives: a button word, or a failed read (no controller).
struct Reading {
  // Implicit, so that a plain button word stands for a successful read.
  Reading(std::uint32_t buttons = 0) : buttons(buttons) {}
  static Reading failed();
  std::uint32_t buttons;
  bool ok = true;
  bool operator==(const Reading&) const = default;
};

// A game controller whose button word is a function of the read index (0 for the
// first read after the script was set) and of the time on the clock it was given.
class ScriptedController final : public platform::Controller {
 public:
  using Script = std::function<Reading(std::int64_t readIndex, std::int64_t nowMs)>;

  // Nothing pressed until a script is set.
  explicit ScriptedController(const ui::ClockService* clock = nullptr, EventLog* log = nullptr);

  void setScript(Script script);
  // Each read syncs the log's watches; with logEachRead it also records "read <word>"
  // or "read failed".
  void setLogEachRead(bool on) { logEachRead_ = on; }

  bool read(platform::JoyInfoEx& info) override;

  std::int64_t reads() const { return totalReads_; }
  std::int64_t readsSinceScript() const { return scriptReads_; }

 private:
  const ui::ClockService* clock_;
  EventLog* log_;
  Script script_;
  bool logEachRead_ = false;
  std::int64_t totalReads_ = 0;
  std::int64_t scriptReads_ = 0;
};

// Ready-made scripts.
struct Run {
  Reading reading;
  std::int64_t reads;
};
struct Step {
  std::int64_t fromMs;
  Reading reading;
};
struct Press {
  std::int64_t fromMs;
  std::uint32_t buttons;
  std::int64_t reads;
};

// The same reading at every read.
ScriptedController::Script always(Reading reading);
// Runs of reads in order; the last run's reading stays for every read after them.
ScriptedController::Script perRead(std::vector<Run> runs);
// Steps in time: each reading holds from its time until the next step; nothing is
// pressed before the first step.
ScriptedController::Script overTime(std::vector<Step> steps);
// Presses that last a number of reads, for code that reads in a loop while the clock
// stands still: each press begins at the first read at or after its time (and after the
// previous press ended) and gives its buttons for that many reads; nothing is pressed
// otherwise.
ScriptedController::Script pressesOfReads(std::vector<Press> presses);

}  // namespace fakes
