#pragma once

#include <linux/input.h>

#include <functional>
#include <optional>
#include <vector>

#include "platform/button_events.h"
#include "platform/evdev_button_map.h"

namespace platform {

// A device's events turned into button changes a report at a time, as the kernel groups
// them: the changes of a frame count once its SYN_REPORT has come. After SYN_DROPPED the
// kernel has thrown events away, so the frame so far and everything up to the next report
// are dropped and the buttons held are read from the device again; what differs then is
// timed to that report, the nearest time known.
class EvdevFrames {
 public:
  // heldNow: the keys held when the device was opened; a change counts only against them.
  EvdevFrames(EvdevButtonMap map, const KeyBits& heldNow);

  // Appends to `changes` what the event completes. readHeld gives the keys held now
  // (EVIOCGKEY), or nothing when the device cannot say.
  void take(const input_event& event, std::vector<ButtonChange>& changes,
            const std::function<std::optional<KeyBits>()>& readHeld);

 private:
  struct KeyChange {
    unsigned code;
    bool down;
  };
  void report(std::int64_t atUs, std::vector<ButtonChange>& changes);
  void resync(std::int64_t atUs, const KeyBits& heldNow, std::vector<ButtonChange>& changes);
  void change(unsigned code, bool down, std::int64_t atUs, std::vector<ButtonChange>& changes);

  EvdevButtonMap map_;
  KeyBits held_;
  std::vector<KeyChange> frame_;
  bool dropping_ = false;
};

}  // namespace platform
