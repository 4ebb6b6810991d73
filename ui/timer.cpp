#include "ui/timer.h"

#include "ui/application.h"
#include "ui/clock.h"

namespace ui {

Timer::Timer(ClockService& clock) : clock_(clock) { reschedule(); }

Timer::Timer() : Timer(app().clock()) {}

Timer::~Timer() { clock_.cancel(*this); }

void Timer::setInterval(int ms) {
  if (ms == interval_) return;
  interval_ = ms;
  reschedule();
}

void Timer::setEnabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  reschedule();
}

void Timer::setHeld(bool on) {
  if (on == held_) return;
  held_ = on;
  reschedule();
}

void Timer::tick() {
  // A handler that runs a nested loop (a message box) must not be entered again.
  if (ticking_) return;
  ticking_ = true;
  app().invoke(onTimer);
  ticking_ = false;
}

void Timer::reschedule() {
  if (enabled_ && !held_ && interval_ > 0)
    clock_.schedule(*this, interval_);
  else
    clock_.cancel(*this);
}

}  // namespace ui
