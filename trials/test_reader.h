#pragma once

// Reads the controller for a test on a 1 ms timer of its own, so that a press is timed
// to the millisecond rather than to the main window's 10 ms poll.

#include <cstdint>
#include <functional>

#include "ui/timer.h"

namespace platform {
class Controller;
}
namespace ui {
class ClockService;
}

namespace trials {

inline constexpr int kTestReadIntervalMs = 1;

class TestReader {
 public:
  // switchNumber counts from 1.
  TestReader(platform::Controller& controller, ui::ClockService& clock, int switchNumber);

  // Reads from now on; each read hands over the switch's state and the time it was read.
  // A read that fails (the controller unplugged) stops the reads and calls onLost: the
  // switch's state is then unknown, not let go.
  void start(std::function<void(bool pressed, std::int64_t atMs)> onRead,
             std::function<void()> onLost);
  void stop();
  bool running() const { return timer_.enabled(); }

 private:
  void readOnce();

  platform::Controller& controller_;
  ui::ClockService& clock_;
  std::uint32_t mask_;
  ui::Timer timer_;
  std::function<void(bool, std::int64_t)> onRead_;
  std::function<void()> onLost_;
};

}  // namespace trials
