/*
 * Gathers key events per frame and, at SYN_REPORT, turns each key that differs from held_ into a
 * change timed to the report; after SYN_DROPPED it compares the next report with keys read from
 * the device.
 */
#include "platform/evdev_frames.h"

namespace platform {

namespace {

std::int64_t microsecondsOf(const input_event& event) {
  // The kernel's time as one count: 3 s and 250 µs give 3000250.
  return std::int64_t{event.input_event_sec} * 1'000'000 + event.input_event_usec;
}

}  // namespace

EvdevFrames::EvdevFrames(EvdevButtonMap map, const KeyBits& heldNow) : map_(map), held_(heldNow) {}

void EvdevFrames::take(const input_event& event, std::vector<ButtonChange>& changes,
                       const std::function<std::optional<KeyBits>()>& readHeld) {
  if (event.type == EV_SYN && event.code == SYN_DROPPED) {
    frame_.clear();
    dropping_ = true;
  } else if (event.type == EV_SYN && event.code == SYN_REPORT) {
    if (!dropping_) {
      report(microsecondsOf(event), changes);
      return;
    }
    dropping_ = false;
    // When the device cannot say, held_ keeps its old state and the dropped changes stay lost.
    if (const auto heldNow = readHeld()) resync(microsecondsOf(event), *heldNow, changes);
  } else if (event.type == EV_KEY && !dropping_ && event.value != 2) {
    // Value 2 is the keyboard's repeat, not a change.
    frame_.push_back({event.code, event.value != 0});
  }
}

void EvdevFrames::report(std::int64_t atUs, std::vector<ButtonChange>& changes) {
  for (const KeyChange& key : frame_) change(key.code, key.down, atUs, changes);
  frame_.clear();
}

void EvdevFrames::resync(std::int64_t atUs, const KeyBits& heldNow,
                         std::vector<ButtonChange>& changes) {
  for (unsigned code = 0; code < KEY_CNT; ++code)
    change(code, hasKey(heldNow, code), atUs, changes);
}

void EvdevFrames::change(unsigned code, bool down, std::int64_t atUs,
                         std::vector<ButtonChange>& changes) {
  // A repeated state gives no change; codes that are no button still update held_.
  if (hasKey(held_, code) == down) return;
  setKey(held_, code, down);
  const int button = map_.buttonOf(code);
  if (button >= 0) changes.push_back({button, down, atUs});
}

}  // namespace platform
