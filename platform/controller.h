#pragma once

#include <cstdint>

namespace platform {

// The extended joystick information record the switch engine reads into.
struct JoyInfoEx {
  std::uint32_t dwSize;
  std::uint32_t dwFlags;
  std::uint32_t dwXpos;
  std::uint32_t dwYpos;
  std::uint32_t dwZpos;
  std::uint32_t dwRpos;
  std::uint32_t dwUpos;
  std::uint32_t dwVpos;
  std::uint32_t dwButtons;
  std::uint32_t dwButtonNumber;
  std::uint32_t dwPOV;
  std::uint32_t dwReserved1;
  std::uint32_t dwReserved2;
};
static_assert(sizeof(JoyInfoEx) == 52);

inline constexpr std::uint32_t JOY_RETURNX = 0x01;
inline constexpr std::uint32_t JOY_RETURNY = 0x02;
inline constexpr std::uint32_t JOY_RETURNBUTTONS = 0x80;

// The system's first game controller.
class Controller {
 public:
  virtual ~Controller() = default;
  // Fills dwButtons (bit i = button i+1 pressed, first 32 buttons) and returns true;
  // false, with the record untouched, when no controller can be read.
  virtual bool read(JoyInfoEx& info) = 0;
};

}  // namespace platform
