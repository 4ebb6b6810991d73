#pragma once

#include <optional>
#include <string>

#include "platform/evdev_button_map.h"

namespace platform {

// An event node opened beside SDL for the device's own times: read-only, non-blocking,
// its events stamped on CLOCK_MONOTONIC. Closed with the object.
class TimedNode {
 public:
  // Empty when the node cannot be opened, or is no event node that takes the clock (a
  // backend other than evdev).
  static std::optional<TimedNode> open(const std::string& path);
  ~TimedNode();
  TimedNode(TimedNode&& other) noexcept;
  TimedNode& operator=(TimedNode&& other) noexcept;

  int fd() const { return fd_; }
  const KeyBits& keys() const { return keys_; }
  // The keys held now, or nothing when the device cannot say (unplugged).
  std::optional<KeyBits> held() const;

 private:
  TimedNode(int fd, const KeyBits& keys) : fd_(fd), keys_(keys) {}

  int fd_ = -1;
  KeyBits keys_{};
};

}  // namespace platform
