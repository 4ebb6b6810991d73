#pragma once

#include <cstdint>

#include "platform/event_keys.h"

namespace platform {

struct Point {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

// What getting ready for event mode found.
enum class Readiness {
  Ready,
  NoSyntheticInput,       // no X display, or one without XTest
  NoVirtualDeviceAccess,  // the kernel's virtual input device cannot be opened or made
};

// Synthetic key presses and clicks for whatever program has the focus or lies under
// the pointer. Keys are the virtual-key codes of the event keys (event_keys.h); the left
// click has calls of its own.
class InputInjector {
 public:
  virtual ~InputInjector() = default;
  // Event mode starts: whatever sends the input is made ready. Anything but Ready
  // means nothing would reach another program.
  virtual Readiness begin() = 0;
  // Event mode is over: what begin() made goes away. Harmless when nothing was begun.
  virtual void end() = 0;
  virtual void keyDown(std::uint8_t virtualKey) = 0;
  virtual void keyUp(std::uint8_t virtualKey) = 0;
  virtual Point cursorPos() = 0;
  // Left button where the pointer is, with no motion.
  virtual void leftButtonDown() = 0;
  virtual void leftButtonUp() = 0;
};

}  // namespace platform
