#pragma once

// Holds the main window's timers still while a test reads the controller itself, and
// gives each back its interval and enabled state as they were.

#include <vector>

namespace ui {
class Timer;
}

namespace trials {

class PausedTimers {
 public:
  explicit PausedTimers(std::vector<ui::Timer*> timers);
  ~PausedTimers();
  PausedTimers(const PausedTimers&) = delete;
  PausedTimers& operator=(const PausedTimers&) = delete;

 private:
  struct Held {
    ui::Timer* timer;
    int interval;
    bool enabled;
  };
  std::vector<Held> held_;
};

}  // namespace trials
