#include "record/switch_record.h"

#include <utility>

namespace record {

SwitchRecord::SwitchRecord(Clock clock) : clock_(std::move(clock)), started_(clock_()) {
  presses_.reserve(kReservedPresses);
}

Timestamp SwitchRecord::steadyClock() {
  return std::chrono::steady_clock::now().time_since_epoch();
}

Press* SwitchRecord::current() { return presses_.empty() ? nullptr : &presses_.back(); }

void SwitchRecord::switchesChanged(std::int32_t switches,
                                   const engine::ReactionSettings& settings) {
  const Timestamp at = clock_();
  const std::int32_t before = std::exchange(word_, switches);
  ++revision_;
  if (before == 0) {
    Press& press = presses_.emplace_back();
    press.switches = switches;
    press.down = at;
    press.settings = settings;
    return;
  }
  // A press held across a clearing belongs to no record.
  Press* press = current();
  if (!press || press->up) return;
  if (switches != 0) {
    press->switches |= switches;
    return;
  }
  press->up = at;
  if (const int index = press->switchIndex(); index >= 0 && index < platform::kSwitchCount) {
    if (lastDown_[index]) press->sincePrevious = press->down - *lastDown_[index];
    lastDown_[index] = press->down;
  }
}

void SwitchRecord::panelLit(int /*switchIndex*/) {
  Press* press = current();
  if (!press || press->lit) return;
  press->lit = true;
  press->firstLit = clock_();
  ++revision_;
}

void SwitchRecord::holdTestStarted() { holdTestStart_ = clock_(); }

void SwitchRecord::holdTestEnded(std::int64_t reads, bool held) {
  ++revision_;
  if (held) {
    tremorTiming_.addHeldTest(reads, clock_() - holdTestStart_);
    return;
  }
  if (Press* press = current()) press->tapRejected = true;
}

void SwitchRecord::eventSent(std::uint8_t /*virtualKey*/) {
  if (Press* press = current()) press->eventSent = true;
  ++revision_;
}

void SwitchRecord::clear() {
  presses_.clear();
  lastDown_ = {};
  started_ = clock_();
  ++revision_;
}

}  // namespace record
