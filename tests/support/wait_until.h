#pragma once

// Waiting in a test for a state, with a deadline, instead of for a fixed time.

#include <chrono>

namespace test_support {

// Handles this process's events (its windows, its clipboard) for the period.
void processEventsFor(std::chrono::milliseconds period);

// Polls until the condition holds or the timeout is over; true if it held. This
// process's own events are handled meanwhile.
template <class Condition>
bool waitUntil(Condition condition, std::chrono::milliseconds timeout = std::chrono::seconds(10),
               std::chrono::milliseconds period = std::chrono::milliseconds(5)) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    processEventsFor(period);
  }
}

}  // namespace test_support
