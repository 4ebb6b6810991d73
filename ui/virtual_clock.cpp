/*
 * Runs timers on simulated time: schedule and cancel keep one due entry per timer, keyed by its
 * address, and advance and advanceToNextTick fire entries through fireNextDueBy. Each firing picks
 * the earliest entry by time, then by order, and reschedules it before calling tick, so a handler
 * that reschedules or cancels overwrites that entry.
 */
#include "ui/virtual_clock.h"

#include <algorithm>

#include "ui/timer.h"

namespace ui {

void VirtualClock::schedule(Timer& timer, int intervalMs) {
  // A fresh order ranks this timer after earlier ties; at now 500 with interval 1000 it is due at
  // 1500.
  due_[&timer] = Due{now_ + intervalMs, nextOrder_++, intervalMs};
}

void VirtualClock::cancel(Timer& timer) { due_.erase(&timer); }

void VirtualClock::advance(std::int64_t ms) {
  const std::int64_t limit = now_ + ms;
  // Rescans after each tick because handlers may add, change or cancel entries.
  while (fireNextDueBy(limit)) {
  }
  // A handler's sleep may already have moved the clock past limit, so it never goes back.
  now_ = std::max(now_, limit);
}

bool VirtualClock::advanceToNextTick() {
  if (due_.empty()) return false;
  const auto next = std::min_element(due_.begin(), due_.end(), [](const auto& a, const auto& b) {
    return std::pair(a.second.at, a.second.order) < std::pair(b.second.at, b.second.order);
  });
  // The limit is the earliest due time, so exactly one tick fires.
  return fireNextDueBy(next->second.at);
}

bool VirtualClock::fireNextDueBy(std::int64_t limit) {
  auto next = due_.end();
  for (auto it = due_.begin(); it != due_.end(); ++it) {
    const Due& due = it->second;
    if (due.at > limit) continue;
    if (next == due_.end() ||
        std::pair(due.at, due.order) < std::pair(next->second.at, next->second.order))
      next = it;
  }
  if (next == due_.end()) return false;

  // A tick made late by a sleep fires now, and its period runs on from now.
  Timer& timer = *next->first;
  now_ = std::max(now_, next->second.at);
  // Due at 1000 with interval 300, fired at 1400 after a sleep: next due 1700.
  next->second.at = now_ + next->second.interval;
  next->second.order = nextOrder_++;
  timer.tick();
  return true;
}

}  // namespace ui
