#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>

#include "engine/switch_observer.h"
#include "platform/button_events.h"
#include "platform/switch_count.h"
#include "record/press.h"
#include "record/press_ring.h"
#include "record/switch_figures.h"
#include "record/tremor_timing.h"

namespace record {

// The record of switch use since the program started or the record was cleared: every
// press with the times the device gave it, what the engine made of it (matched to the
// engine's own view of the same press) or that the engine never read it, and the options
// in force. Without device times the presses are timed by the engine's reads. The engine
// calls it from inside its reads, so a note costs a few updates in storage taken ahead.
class SwitchRecord final : public engine::SwitchObserver {
 public:
  using Clock = std::function<Timestamp()>;
  using Settings = std::function<engine::ReactionSettings()>;
  static constexpr std::size_t kKeptPresses = PressRing::kCapacity;

  explicit SwitchRecord(Clock clock = steadyClock);
  ~SwitchRecord() override;
  SwitchRecord(const SwitchRecord&) = delete;
  SwitchRecord& operator=(const SwitchRecord&) = delete;

  static Timestamp steadyClock();

  // Presses are timed by these events from now on, while they are device timed. They must
  // outlive the record.
  void listenTo(platform::ButtonEvents& events);
  // The options in force, for a press the engine never read; without it, the options the
  // engine last told.
  void setSettingsSource(Settings settings) { settingsSource_ = std::move(settings); }

  void switchesChanged(std::int32_t switches, const engine::ReactionSettings& settings) override;
  void panelLit(int switchIndex) override;
  void panelsCleared() override {}
  void holdTestStarted() override;
  void holdTestEnded(std::int64_t reads, bool held) override;
  void eventSent(std::uint8_t virtualKey) override;

  // In time order; the last may still be held.
  const PressRing& presses() const { return presses_; }
  const FiguresBySwitch& figures() const { return figures_; }
  const TremorTiming& tremorTiming() const { return tremorTiming_; }
  // True while presses are timed by the device's events, false while by the engine's reads.
  bool deviceTimed() const { return events_ && events_->deviceTimed(); }
  Timestamp now() const { return clock_(); }
  // When the record began: the program's start, or the last clearing.
  Timestamp started() const { return started_; }
  // Starts a new record. The tremor timing stays: it belongs to the machine, not the user.
  void clear();
  // Changes with every note, so that a view can tell whether to draw again.
  std::uint64_t revision() const { return revision_; }

 private:
  // The engine's view of one press, from the word it read leaving zero until the next time
  // it does, while it is being matched to the device's press.
  struct EngineSpan {
    Timestamp down{};
    std::optional<Timestamp> up;
    std::int32_t switches = 0;
    EngineView view;
    std::optional<std::uint64_t> press;
    bool readTimed = false;
  };

  void deviceChanged(const platform::ButtonChange& change);
  void engineWentDown(std::int32_t switches, const engine::ReactionSettings& settings);
  void engineWentUp();
  void match();
  void settleSpans();
  void keepUnmatched(EngineSpan& span);
  void keepSpansLeftUnmatched(Timestamp deviceTime);
  Press& keep(const Press& press);
  void showView(EngineSpan& span);
  template <typename Change>
  void changePress(Press& press, Change change);
  void noteLetGo(Press& press);
  engine::ReactionSettings settingsNow() const;

  Clock clock_;
  Timestamp started_;
  PressRing presses_;
  FiguresBySwitch figures_;
  platform::ButtonEvents* events_ = nullptr;
  int listener_ = 0;
  Settings settingsSource_;
  engine::ReactionSettings lastSettings_;

  std::int32_t deviceWord_ = 0;
  std::optional<std::uint64_t> devicePress_;
  // The latest device time delivered: no press that began earlier can come after it.
  std::optional<Timestamp> deviceHorizon_;

  std::int32_t engineWord_ = 0;
  // The spans whose match may still change, oldest first; the last one is the engine's
  // current press, which its notes go to.
  std::deque<EngineSpan> spans_;
  // Device presses before this number belong to spans no longer matched.
  std::uint64_t unclaimed_ = 1;

  std::array<std::optional<Timestamp>, platform::kSwitchCount> lastDown_{};
  Timestamp holdTestStart_{};
  TremorTiming tremorTiming_;
  std::uint64_t revision_ = 0;
};

}  // namespace record
