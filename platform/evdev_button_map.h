#pragma once

#include <linux/input-event-codes.h>

#include <array>
#include <cstdint>

namespace platform {

// A device's EV_KEY bits as EVIOCGBIT(EV_KEY) and EVIOCGKEY fill them: bit n of the array
// is key code n.
using KeyBits = std::array<unsigned long,
                           (KEY_CNT + 8 * sizeof(unsigned long) - 1) / (8 * sizeof(unsigned long))>;

bool hasKey(const KeyBits& bits, unsigned code);
void setKey(KeyBits& bits, unsigned code, bool on);

// The numbers SDL's Linux joystick gives a device's buttons: the device's codes from
// BTN_JOYSTICK up to KEY_MAX (itself left out) come first, in code order, then its codes
// below BTN_JOYSTICK. The
// numbers therefore depend on which keys the device has, not on the codes alone.
class EvdevButtonMap {
 public:
  explicit EvdevButtonMap(const KeyBits& deviceKeys);
  // The button (0 for button 1) that the code is, or -1 when the device has no such key.
  int buttonOf(unsigned code) const { return code < KEY_CNT ? buttonOfCode_[code] : -1; }

 private:
  std::array<std::int16_t, KEY_CNT> buttonOfCode_;
};

}  // namespace platform
