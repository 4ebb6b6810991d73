#pragma once

#include <bit>
#include <cstdint>
#include <optional>

#include "engine/switch_observer.h"
#include "record/statistics.h"

namespace record {

// A time on the steady clock, as the time since its epoch.
using Timestamp = std::chrono::nanoseconds;

// What a press caused, for its colour and its count.
enum class Outcome : std::uint8_t {
  EventSent,          // a key or a click went to the focused program
  Lit,                // its panel lit
  TapRejected,        // let go before the tremor filter's count
  HardToReleaseHeld,  // hard-to-release mode was waiting or latched
  NotLit,             // nothing: two switches at once, or no reaction chosen
};

// One press: from the switch word leaving nothing pressed until it is nothing again. More
// than one switch bit means switches pressed together.
struct Press {
  std::int32_t switches = 0;
  Timestamp down{};
  std::optional<Timestamp> up;
  std::optional<Timestamp> firstLit;
  // Since the previous press of the same single switch.
  std::optional<Duration> sincePrevious;
  engine::ReactionSettings settings;
  bool lit = false;
  bool tapRejected = false;
  bool eventSent = false;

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
    if (eventSent) return Outcome::EventSent;
    if (lit) return Outcome::Lit;
    if (tapRejected) return Outcome::TapRejected;
    if (settings.hardToRelease) return Outcome::HardToReleaseHeld;
    return Outcome::NotLit;
  }
};

}  // namespace record
