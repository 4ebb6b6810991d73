#pragma once

#include <bit>
#include <cstdint>
#include <optional>

#include "engine/switch_observer.h"
#include "record/statistics.h"

namespace record {

// A time on the steady clock (CLOCK_MONOTONIC, the clock of the device's event times), as
// the time since its epoch.
using Timestamp = std::chrono::nanoseconds;

// What a press caused, for its colour and its count.
enum class Outcome : std::uint8_t {
  EventSent,          // a key or a click went to the focused program
  Lit,                // its panel lit
  TapRejected,        // let go before the tremor filter's count
  HardToReleaseHeld,  // hard-to-release mode was waiting or latched
  NotLit,             // nothing: two switches at once, or no reaction chosen
  Missed,             // the device reported it, the tester never read it
};

// Where a press's down and up times come from.
enum class Timing : std::uint8_t {
  Device,  // the kernel's times of the device's events
  Read,    // the times the engine read the change (no event node to read)
};

// What the engine made of a press, as its observer was told.
struct EngineView {
  bool seen = false;
  // In force when the engine saw the press go down (when the press went down, if never seen).
  engine::ReactionSettings settings;
  std::optional<Timestamp> firstLit;
  bool lit = false;
  // A hold test of the press ran through its whole count.
  bool holdTestPassed = false;
  bool tapRejected = false;
  bool eventSent = false;
};

// One press: from no switch down until none is again. More than one switch bit means
// switches pressed together.
struct Press : EngineView {
  // 1 for the first press of the record: the place in the record, kept when older presses go.
  std::uint64_t number = 0;
  std::int32_t switches = 0;
  Timing timing = Timing::Read;
  Timestamp down{};
  std::optional<Timestamp> up;
  // Since the previous press of the same single switch.
  std::optional<Duration> sincePrevious;

  // 0 for switch 1; -1 for switches pressed together.
  int switchIndex() const {
    return std::has_single_bit(static_cast<std::uint32_t>(switches))
               ? std::countr_zero(static_cast<std::uint32_t>(switches))
               : -1;
  }
  std::optional<Duration> held() const {
    if (!up) return std::nullopt;
    return *up - down;
  }
  // From the panel lighting until the switch was let go.
  std::optional<Duration> letGo() const {
    if (!up || !firstLit) return std::nullopt;
    return *up - *firstLit;
  }
  Outcome outcome() const {
    if (!seen) return Outcome::Missed;
    if (eventSent) return Outcome::EventSent;
    if (lit) return Outcome::Lit;
    if (tapRejected) return Outcome::TapRejected;
    if (settings.hardToRelease) return Outcome::HardToReleaseHeld;
    return Outcome::NotLit;
  }
};

}  // namespace record
