#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "record/statistics.h"

namespace record {

// The tremor filter counts reads, not time, so how long a position lasts depends on this
// machine and this controller. Each hold test that ran to its count tells the time of its
// reads; the recent ones give the time a read takes now.
class TremorTiming {
 public:
  void addHeldTest(std::int64_t reads, Duration elapsed);
  void clear() { *this = TremorTiming(); }

  // The mean time of one read over the recent hold tests; none before the first.
  std::optional<Milliseconds> perRead() const;
  // The time a position of the tremor bar stands for at that rate.
  std::optional<Milliseconds> positionTime(int position) const;

 private:
  std::optional<Milliseconds> timeOfReads(std::int64_t reads) const;
  // Enough tests to even out one that a busy machine slowed, few enough to follow a
  // controller plugged in since.
  static constexpr std::size_t kRecentTests = 16;
  struct Test {
    std::int64_t reads = 0;
    Duration elapsed{};
  };
  std::array<Test, kRecentTests> recent_{};
  std::size_t next_ = 0;
  std::size_t count_ = 0;
};

}  // namespace record
