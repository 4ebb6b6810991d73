#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "record/statistics.h"

namespace record {

// Durations counted in fine bins as they come and go, so that the figures of a switch cost
// the same however many presses the record holds. Below 1.024 ms a bin is one microsecond;
// above, each doubling has 512 bins (0.2 %, under a millisecond up to a second). A bin keeps
// the sum of its durations too, so a figure read from it is the mean of what fell in it:
// exact where its durations were equal.
class DurationBins {
 public:
  void add(Duration d) { change(d, +1); }
  // Takes back a duration added before.
  void remove(Duration d) { change(d, -1); }

  std::size_t count() const { return count_; }
  // The figures of summarize(), quartiles and median interpolated the same way.
  std::optional<DurationSummary> summary() const;
  // Each bin that holds durations, shortest first: the mean of its durations and their count.
  template <typename Visit>
  void forEachBin(Visit visit) const {
    for (std::size_t i = 0; i < counts_.size(); ++i)
      if (counts_[i] > 0) visit(binMean(i), counts_[i]);
  }

 private:
  static constexpr int kExactMicroseconds = 1024;
  static constexpr int kPerDoubling = 512;
  // Up to about nine and a half hours; longer durations share the last bin.
  static constexpr int kDoublings = 25;
  static constexpr std::size_t kBins = kExactMicroseconds + kDoublings * kPerDoubling;

  static std::int64_t microseconds(Duration d);
  static std::size_t binOf(std::int64_t us);
  void change(Duration d, int by);
  Milliseconds binMean(std::size_t bin) const;
  // The duration at a place (0 for the shortest) of the durations in order.
  Milliseconds atRank(std::size_t rank) const;

  std::size_t count_ = 0;
  std::int64_t sumUs_ = 0;
  __int128 sumOfSquaresUs_ = 0;
  // Empty until the first duration: a switch never pressed costs nothing.
  std::vector<std::uint32_t> counts_;
  std::vector<std::int64_t> sumsUs_;
  // The count of each run of kPerDoubling bins, to find a rank without walking them all.
  std::vector<std::uint32_t> runCounts_;
};

}  // namespace record
