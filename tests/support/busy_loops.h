#pragma once

// The machine loaded on purpose while a measurement is checked against its source: threads
// that do nothing but spin, as many as asked, until the object goes.

#include <atomic>
#include <thread>
#include <vector>

namespace test_support {

class BusyLoops {
 public:
  explicit BusyLoops(int count);
  ~BusyLoops();
  BusyLoops(const BusyLoops&) = delete;
  BusyLoops& operator=(const BusyLoops&) = delete;

 private:
  std::atomic<bool> ending_{false};
  std::vector<std::thread> loops_;
};

}  // namespace test_support
