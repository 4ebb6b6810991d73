#pragma once

#include <cstdint>

namespace engine {

// The hold test of the tremor filter counts controller reads, not time: this many per step
// of the tremor bar.
inline constexpr std::int32_t kHoldReadsPerStep = 40000;
// Hard-to-release mode waits this long per step of its bar before a held switch reacts again.
inline constexpr int kWaitMsPerStep = 1000;

// The options the engine reacts by at a moment, as its controls show them.
struct ReactionSettings {
  enum class Reaction : std::uint8_t { None, OnPress, OnRelease };
  Reaction reaction = Reaction::OnPress;
  bool tremorFilter = false;
  std::uint8_t tremorPosition = 1;
  bool hardToRelease = false;
  std::uint8_t hardToReleasePosition = 1;
  bool eventMode = false;
  std::uint8_t eventKey = 0;  // a virtual-key code, VK_LBUTTON for a click
  bool operator==(const ReactionSettings&) const = default;
};

// What the engine read and did, told as it happens on the GUI thread. Each call is made
// inside a tick or a wait loop, so an observer only notes it and returns: anything slow
// would hold the engine's reads and its timing.
class SwitchObserver {
 public:
  virtual ~SwitchObserver() = default;
  // The switch word just read differs from the one read before it.
  virtual void switchesChanged(std::int32_t switches, const ReactionSettings& settings) = 0;
  // Panel `switchIndex` (0 for switch 1) was lit; told at every showing, lit already or not.
  virtual void panelLit(int switchIndex) = 0;
  virtual void panelsCleared() = 0;
  virtual void holdTestStarted() = 0;
  // The hold test ended after `reads` reads: held through its whole count, or let go.
  virtual void holdTestEnded(std::int64_t reads, bool held) = 0;
  virtual void eventSent(std::uint8_t virtualKey) = 0;
};

}  // namespace engine
