#include "tests/support/busy_loops.h"

namespace test_support {

BusyLoops::BusyLoops(int count) {
  for (int i = 0; i < count; ++i)
    loops_.emplace_back([this] {
      // Atomic, so the compiler cannot drop the work.
      std::atomic<unsigned long> spins = 0;
      while (!ending_.load(std::memory_order_relaxed))
        spins.fetch_add(1, std::memory_order_relaxed);
    });
}

BusyLoops::~BusyLoops() {
  ending_.store(true);
  for (std::thread& loop : loops_) loop.join();
}

}  // namespace test_support
