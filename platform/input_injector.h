#pragma once

#include <cstdint>

namespace platform {

struct Point {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

// The Windows virtual-key codes event mode sends, and the one that stands for a left click
// at the pointer rather than a key.
inline constexpr std::uint8_t VK_LBUTTON = 1;
inline constexpr std::uint8_t VK_TAB = 9;
inline constexpr std::uint8_t VK_RETURN = 13;
inline constexpr std::uint8_t VK_SPACE = 32;

// Synthetic key presses and clicks for whatever program has the focus or lies under
// the pointer. Keys are Windows virtual-key codes: VK_TAB, VK_RETURN, VK_SPACE.
class InputInjector {
 public:
  virtual ~InputInjector() = default;
  // False where this desktop cannot take synthetic input (no X display, no XTest).
  virtual bool available() const = 0;
  virtual void keyDown(std::uint8_t virtualKey) = 0;
  virtual void keyUp(std::uint8_t virtualKey) = 0;
  virtual Point cursorPos() = 0;
  // Left button where the pointer is, with no motion.
  virtual void leftButtonDown() = 0;
  virtual void leftButtonUp() = 0;
};

}  // namespace platform
