#pragma once

#include <array>
#include <optional>
#include <vector>

#include "platform/switch_count.h"
#include "record/duration_bins.h"
#include "record/press.h"
#include "record/statistics.h"

namespace record {

// The figures of one switch over a record, or of the presses of switches together.
struct SwitchFigures {
  int switchIndex = 0;  // 0 for switch 1; -1 for switches pressed together
  std::size_t presses = 0;
  std::size_t reactions = 0;     // lit a panel or sent an event
  std::size_t rejectedTaps = 0;  // let go before the tremor filter's count
  std::size_t missed = 0;        // never read by the tester
  std::optional<DurationSummary> held;
  std::optional<DurationSummary> interval;
  std::optional<DurationSummary> missedHeld;
};

// The figures of every switch, kept as presses come, change and go: each costs a few
// bin updates, and reading them costs the same for ten presses or a full record.
class FiguresBySwitch {
 public:
  void add(const Press& press) { count(press, +1); }
  // Takes back a press added before, as it was then.
  void remove(const Press& press) { count(press, -1); }
  void clear() { *this = FiguresBySwitch(); }

  // One entry per switch used, in switch order, then one for switches pressed together
  // when there were any. Presses still held count as presses; their hold time is not known
  // yet.
  std::vector<SwitchFigures> figures() const;
  // The hold times, or the let-go times, of the finished presses of one switch.
  const DurationBins& holdTimes(int switchIndex) const { return lane(switchIndex).held; }
  const DurationBins& letGoTimes(int switchIndex) const { return lane(switchIndex).letGo; }

 private:
  struct Lane {
    std::size_t presses = 0;
    std::size_t reactions = 0;
    std::size_t rejectedTaps = 0;
    std::size_t missed = 0;
    DurationBins held;
    DurationBins intervals;
    DurationBins letGo;
    DurationBins missedHeld;
  };
  void count(const Press& press, int by);
  static std::size_t laneOf(int switchIndex);
  const Lane& lane(int switchIndex) const { return lanes_[laneOf(switchIndex)]; }

  // The switches, then the presses together.
  std::array<Lane, platform::kSwitchCount + 1> lanes_;
};

}  // namespace record
