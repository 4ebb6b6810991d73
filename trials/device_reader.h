#pragma once

// The chosen switch for a test as the device reported it: each press and let-go with the
// kernel's time, handed over by the controller's button events, so that what the GUI
// thread is doing does not move them. Between changes it looks at the time only when the
// test has something due (the prompt after its wait, the limit of an answer), on a timer.
// The controller is read only to see that it is still there, ten times a second.

#include <cstdint>
#include <functional>
#include <optional>

#include "ui/timer.h"

namespace platform {
class ButtonEvents;
class Controller;
}  // namespace platform
namespace ui {
class ClockService;
}

namespace trials {

inline constexpr int kPresenceCheckMs = 100;

class DeviceReader {
 public:
  // When the test next wants a look without a change, on the device's clock (ms).
  using Due = std::function<std::optional<std::int64_t>()>;

  // switchNumber counts from 1. The controller tells the switch's state at the start.
  DeviceReader(platform::ButtonEvents& events, platform::Controller& controller,
               ui::ClockService& clock, int switchNumber);
  ~DeviceReader();
  DeviceReader(const DeviceReader&) = delete;
  DeviceReader& operator=(const DeviceReader&) = delete;

  // Hands over the switch's state and its time at each change and each look. A read of
  // the controller that fails (unplugged) stops it all and calls onLost.
  void start(std::function<void(bool pressed, std::int64_t atMs)> onRead, Due due,
             std::function<void()> onLost);
  void stop();
  bool running() const { return listener_ != 0; }
  // Now on the clock of the changes' times.
  std::int64_t nowMs() const;

 private:
  void hand(bool pressed, std::int64_t atMs);
  void look();
  void scheduleLook();
  void checkPresence();

  platform::ButtonEvents& events_;
  platform::Controller& controller_;
  int button_;
  ui::Timer timer_;
  ui::Timer presence_;
  std::function<void(bool, std::int64_t)> onRead_;
  Due due_;
  std::function<void()> onLost_;
  bool pressed_ = false;
  int listener_ = 0;
};

}  // namespace trials
