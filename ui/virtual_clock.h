#pragma once

#include <cstdint>
#include <map>
#include <utility>

#include "ui/clock.h"

namespace ui {

// A clock that moves only when a test advances it (or a handler sleeps on it).
// Due timers fire one at a time in time order, ties in the order they were scheduled;
// a timer whose tick is late fires once and keeps its period from then on.
class VirtualClock final : public ClockService {
 public:
  void schedule(Timer& timer, int intervalMs) override;
  void cancel(Timer& timer) override;
  // A blocking pause as the GUI thread sees it: time passes, no timer fires meanwhile.
  void sleep(std::int64_t ms) { now_ += ms; }
  std::int64_t nowMs() const override { return now_; }

  // Fires every tick due up to now + ms, then leaves the clock at now + ms.
  void advance(std::int64_t ms);
  // Fires the next due tick, moving the clock to it; false when no timer is running.
  bool advanceToNextTick();

 private:
  struct Due {
    std::int64_t at;
    std::uint64_t order;
    int interval;
  };
  bool fireNextDueBy(std::int64_t limit);

  std::int64_t now_ = 0;
  std::uint64_t nextOrder_ = 0;
  std::map<Timer*, Due> due_;
};

}  // namespace ui
