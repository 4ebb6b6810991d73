#pragma once

#include <vector>

#include "platform/pause.h"

namespace ui {
class VirtualClock;
}

namespace fakes {

class EventLog;

// A pause that moves the virtual clock on by its length (no timer fires meanwhile, as
// on a blocked GUI thread) and records it, in the log as "pause <ms>".
class VirtualPause final : public platform::Pause {
 public:
  explicit VirtualPause(ui::VirtualClock* clock, EventLog* log = nullptr)
      : clock_(clock), log_(log) {}

  void sleep(int ms) override;

  const std::vector<int>& pauses() const { return pauses_; }
  void clear() { pauses_.clear(); }

 private:
  ui::VirtualClock* clock_;
  EventLog* log_;
  std::vector<int> pauses_;
};

}  // namespace fakes
