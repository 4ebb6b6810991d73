/*
 * Tests and sets single key bits, and numbers a device's buttons from the keys it has.
 */
#include "platform/evdev_button_map.h"

namespace platform {

namespace {

constexpr unsigned kLongBits = 8 * sizeof(unsigned long);

}  // namespace

bool hasKey(const KeyBits& bits, unsigned code) {
  // With 64-bit longs, code 305 is word 4, bit 49.
  return code < KEY_CNT && (bits[code / kLongBits] >> (code % kLongBits)) & 1;
}

void setKey(KeyBits& bits, unsigned code, bool on) {
  if (code >= KEY_CNT) return;
  const unsigned long mask = 1ul << (code % kLongBits);
  if (on)
    bits[code / kLongBits] |= mask;
  else
    bits[code / kLongBits] &= ~mask;
}

EvdevButtonMap::EvdevButtonMap(const KeyBits& deviceKeys) {
  buttonOfCode_.fill(-1);
  std::int16_t next = 0;
  const auto number = [&](unsigned code) {
    if (hasKey(deviceKeys, code)) buttonOfCode_[code] = next++;
  };
  // Numbers only codes the device has, so without gaps: keys 0x120 and 0x130 alone become 0 and 1.
  for (unsigned code = BTN_JOYSTICK; code < KEY_MAX; ++code) number(code);
  for (unsigned code = 0; code < BTN_JOYSTICK; ++code) number(code);
}

}  // namespace platform
