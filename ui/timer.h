#pragma once

#include <functional>

namespace ui {

class ClockService;

// A timer with the rules the handlers rely on: setting the interval or the enabled
// state to the value it already has does nothing; changing the interval of a running
// timer starts its period anew; a tick never starts while the previous one runs.
class Timer {
 public:
  explicit Timer(ClockService& clock);
  Timer();  // on the application's clock
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  int interval() const { return interval_; }
  void setInterval(int ms);
  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  // A held timer keeps its interval and enabled state, which may still change, but does
  // not tick; let go, an enabled one starts a period anew.
  bool held() const { return held_; }
  void setHeld(bool on);

  std::function<void()> onTimer;

  // Called by the clock service when a period has elapsed.
  void tick();

 private:
  void reschedule();

  ClockService& clock_;
  int interval_ = 1000;
  bool enabled_ = true;
  bool held_ = false;
  bool ticking_ = false;
};

}  // namespace ui
