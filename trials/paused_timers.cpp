#include "trials/paused_timers.h"

#include "ui/timer.h"

namespace trials {

PausedTimers::PausedTimers(std::vector<ui::Timer*> timers) {
  for (ui::Timer* timer : timers) {
    held_.push_back({timer, timer->interval(), timer->enabled()});
    timer->setEnabled(false);
  }
}

PausedTimers::~PausedTimers() {
  // The interval while the timer is still stopped, so that enabling starts one period
  // of the old length, as a timer that was never paused would have.
  for (const Held& h : held_) {
    h.timer->setInterval(h.interval);
    h.timer->setEnabled(h.enabled);
  }
}

}  // namespace trials
