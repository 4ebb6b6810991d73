#pragma once

#include <optional>
#include <span>
#include <vector>

#include "record/press.h"
#include "record/statistics.h"

namespace record {

// The figures of one switch over a record, or of the presses of switches together.
struct SwitchFigures {
  int switchIndex = 0;  // 0 for switch 1; -1 for switches pressed together
  std::size_t presses = 0;
  std::size_t reactions = 0;     // lit a panel or sent an event
  std::size_t rejectedTaps = 0;  // let go before the tremor filter's count
  std::optional<DurationSummary> held;
  std::optional<DurationSummary> interval;
};

// One entry per switch used, in switch order, then one for switches pressed together when
// there were any. Presses still held count as presses; their hold time is not known yet.
std::vector<SwitchFigures> figuresPerSwitch(std::span<const Press> presses);

// The hold times, or the let-go times, of the finished presses of one switch.
std::vector<Duration> holdTimes(std::span<const Press> presses, int switchIndex);
std::vector<Duration> letGoTimes(std::span<const Press> presses, int switchIndex);

}  // namespace record
