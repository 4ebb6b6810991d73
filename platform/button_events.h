#pragma once

#include <cstdint>
#include <ctime>
#include <functional>

namespace platform {

// One change of a controller button, as the device reported it.
struct ButtonChange {
  int button = 0;  // 0 for button 1
  bool down = false;
  // When the kernel's input core received it: CLOCK_MONOTONIC, in microseconds.
  std::int64_t atUs = 0;
};

// The controller's button changes, read beside the engine on a thread of their own and
// handed over on the GUI thread with the device's own times, so that what is measured does
// not depend on when the GUI thread gets round to reading.
class ButtonEvents {
 public:
  using Listener = std::function<void(const ButtonChange&)>;
  virtual ~ButtonEvents() = default;
  // Hands every change that arrived since the last delivery to each listener, oldest first.
  // GUI thread only; never blocks. The event loop calls it too, so a caller needs it only to
  // be up to date inside a step that holds the GUI thread.
  virtual void deliverPending() = 0;
  // GUI thread only. Returns the id that removes it again.
  virtual int addListener(Listener listener) = 0;
  virtual void removeListener(int id) = 0;
  // False while no event node is open (no controller, or a backend without one): then the
  // changes above do not come, and a measurement falls back to the times of the reads.
  virtual bool deviceTimed() const = 0;
  // Now on the clock of the changes' times, for what is measured against them.
  virtual std::int64_t nowUs() const {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t{now.tv_sec} * 1'000'000 + now.tv_nsec / 1000;
  }
};

}  // namespace platform
