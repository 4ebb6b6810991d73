#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/switch_observer.h"
#include "platform/switch_count.h"
#include "record/press.h"
#include "record/tremor_timing.h"

namespace record {

// The record of switch use since the program started or the record was cleared: every
// press, what it caused and the options in force, noted as the engine tells it. The engine
// calls it from inside its reads, so a note is an append into storage reserved ahead.
class SwitchRecord final : public engine::SwitchObserver {
 public:
  using Clock = std::function<Timestamp()>;
  // About a day of steady use; a longer record grows.
  static constexpr std::size_t kReservedPresses = 1 << 16;

  explicit SwitchRecord(Clock clock = steadyClock);

  static Timestamp steadyClock();

  void switchesChanged(std::int32_t switches, const engine::ReactionSettings& settings) override;
  void panelLit(int switchIndex) override;
  void panelsCleared() override {}
  void holdTestStarted() override;
  void holdTestEnded(std::int64_t reads, bool held) override;
  void eventSent(std::uint8_t virtualKey) override;

  // In time order; the last may still be held.
  const std::vector<Press>& presses() const { return presses_; }
  const TremorTiming& tremorTiming() const { return tremorTiming_; }
  Timestamp now() const { return clock_(); }
  // When the record began: the program's start, or the last clearing.
  Timestamp started() const { return started_; }
  // Starts a new record. The tremor timing stays: it belongs to the machine, not the user.
  void clear();
  // Changes with every note, so that a view can tell whether to draw again.
  std::uint64_t revision() const { return revision_; }

 private:
  Press* current();

  Clock clock_;
  Timestamp started_;
  std::vector<Press> presses_;
  std::int32_t word_ = 0;
  std::array<std::optional<Timestamp>, platform::kSwitchCount> lastDown_{};
  Timestamp holdTestStart_{};
  TremorTiming tremorTiming_;
  std::uint64_t revision_ = 0;
};

}  // namespace record
