#pragma once

#include <cstdint>

namespace ui {

class Timer;

// Where timers get their ticks from. The real service runs on precise Qt timers;
// tests use VirtualClock, which they advance by hand.
class ClockService {
 public:
  virtual ~ClockService() = default;
  // Starts the timer's period anew: its next tick is intervalMs from now.
  virtual void schedule(Timer& timer, int intervalMs) = 0;
  virtual void cancel(Timer& timer) = 0;
  virtual std::int64_t nowMs() const = 0;
};

ClockService& realClock();

}  // namespace ui
