/*
 * Keeps running counts and duration bins for each switch. Each press goes to one lane: its
 * switch's own lane, or the last lane for switches pressed together. count adds or takes back
 * every figure of a press with the same sign. figures then reads each used lane into summaries
 * without walking the presses.
 */
#include "record/switch_figures.h"

namespace record {

// -1, or any index past the switches, goes to the lane for switches pressed together.
std::size_t FiguresBySwitch::laneOf(int switchIndex) {
  return switchIndex >= 0 && switchIndex < platform::kSwitchCount
             ? static_cast<std::size_t>(switchIndex)
             : platform::kSwitchCount;
}

void FiguresBySwitch::count(const Press& press, int by) {
  Lane& lane = lanes_[laneOf(press.switchIndex())];
  // With by = -1 the cast gives the largest size_t, and unsigned wrap-around turns the addition
  // into n - 1.
  const auto step = [by](std::size_t& n) { n += static_cast<std::size_t>(by); };
  const auto bin = [by](DurationBins& bins, Duration d) {
    if (by > 0)
      bins.add(d);
    else
      bins.remove(d);
  };
  step(lane.presses);
  const Outcome outcome = press.outcome();
  if (outcome == Outcome::Lit || outcome == Outcome::EventSent) step(lane.reactions);
  if (outcome == Outcome::TapRejected) step(lane.rejectedTaps);
  if (outcome == Outcome::Missed) step(lane.missed);
  // A press still held has no hold time yet, so it adds to presses but not to the bins.
  if (const auto held = press.held()) {
    bin(lane.held, *held);
    if (outcome == Outcome::Missed) bin(lane.missedHeld, *held);
  }
  if (press.sincePrevious) bin(lane.intervals, *press.sincePrevious);
  if (const auto letGo = press.letGo()) bin(lane.letGo, *letGo);
}

std::vector<SwitchFigures> FiguresBySwitch::figures() const {
  std::vector<SwitchFigures> figures;
  for (std::size_t i = 0; i < lanes_.size(); ++i) {
    const Lane& lane = lanes_[i];
    if (lane.presses == 0) continue;
    // The last lane is reported as -1. Let-go times stay out of these figures and are read through
    // letGoTimes.
    figures.push_back({i < platform::kSwitchCount ? static_cast<int>(i) : -1, lane.presses,
                       lane.reactions, lane.rejectedTaps, lane.missed, lane.held.summary(),
                       lane.intervals.summary(), lane.missedHeld.summary()});
  }
  return figures;
}

}  // namespace record
