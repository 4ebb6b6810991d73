#include "record/switch_figures.h"

#include <map>

namespace record {

std::vector<SwitchFigures> figuresPerSwitch(std::span<const Press> presses) {
  struct Gathered {
    SwitchFigures figures;
    std::vector<Duration> held;
    std::vector<Duration> intervals;
  };
  // Keyed so that switches come in order and the presses together (-1) after them.
  auto order = [](int a, int b) { return static_cast<unsigned>(a) < static_cast<unsigned>(b); };
  std::map<int, Gathered, decltype(order)> bySwitch(order);
  for (const Press& press : presses) {
    const int index = press.switchIndex();
    Gathered& g = bySwitch[index];
    g.figures.switchIndex = index;
    ++g.figures.presses;
    if (press.lit || press.eventSent) ++g.figures.reactions;
    if (press.outcome() == Outcome::TapRejected) ++g.figures.rejectedTaps;
    if (const auto held = press.held()) g.held.push_back(*held);
    if (press.sincePrevious) g.intervals.push_back(*press.sincePrevious);
  }
  std::vector<SwitchFigures> figures;
  for (auto& [index, g] : bySwitch) {
    g.figures.held = summarize(g.held);
    g.figures.interval = summarize(g.intervals);
    figures.push_back(g.figures);
  }
  return figures;
}

std::vector<Duration> holdTimes(std::span<const Press> presses, int switchIndex) {
  std::vector<Duration> times;
  for (const Press& press : presses)
    if (press.switchIndex() == switchIndex)
      if (const auto held = press.held()) times.push_back(*held);
  return times;
}

std::vector<Duration> letGoTimes(std::span<const Press> presses, int switchIndex) {
  std::vector<Duration> times;
  for (const Press& press : presses)
    if (press.switchIndex() == switchIndex)
      if (const auto letGo = press.letGo()) times.push_back(*letGo);
  return times;
}

}  // namespace record
