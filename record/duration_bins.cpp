/*
 * Keeps a histogram of durations that can be added and taken back, so that count, quartiles,
 * extremes, mean and standard deviation can be read at any time. Durations are whole microseconds
 * clamped to [0, 2^35−1]. Below kExactMicroseconds each microsecond has its own bin; from there on
 * each doubling is split into kPerDoubling bins. A count per doubling lets atRank skip whole
 * doublings. Exact integer sums keep the mean and deviation independent of the order of changes.
 */
#include "record/duration_bins.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace record {

namespace {
// 2^35 − 1 µs is about 9.5 hours; longer durations count as this.
constexpr std::int64_t kLongestUs = (std::int64_t{1} << 35) - 1;
}  // namespace

std::int64_t DurationBins::microseconds(Duration d) {
  return std::clamp<std::int64_t>(std::chrono::duration_cast<std::chrono::microseconds>(d).count(),
                                  0, kLongestUs);
}

std::size_t DurationBins::binOf(std::int64_t us) {
  if (us < kExactMicroseconds) return static_cast<std::size_t>(us);
  const int doubling = std::bit_width(static_cast<std::uint64_t>(us)) - 1;  // 10 and up
  // With kPerDoubling 16: 3000 µs has bit width 12, so doubling 11 and shift 7. Then (3000 >> 7) &
  // 15 = 7, giving bin kExactMicroseconds + 16 + 7.
  const int shift = doubling - std::countr_zero(static_cast<unsigned>(kPerDoubling));
  const auto within = static_cast<std::size_t>((us >> shift) & (kPerDoubling - 1));
  return kExactMicroseconds + static_cast<std::size_t>(doubling - 10) * kPerDoubling + within;
}

void DurationBins::change(Duration d, int by) {
  // Bins are allocated at the first addition; a removal before any addition is ignored.
  if (counts_.empty()) {
    if (by < 0) return;
    counts_.assign(kBins, 0);
    sumsUs_.assign(kBins, 0);
    runCounts_.assign(kBins / kPerDoubling, 0);
  }
  const std::int64_t us = microseconds(d);
  const std::size_t bin = binOf(us);
  // Taking back from an empty bin is ignored, so no count wraps below zero.
  if (by < 0 && counts_[bin] == 0) return;
  counts_[bin] += static_cast<std::uint32_t>(by);
  runCounts_[bin / kPerDoubling] += static_cast<std::uint32_t>(by);
  sumsUs_[bin] += by * us;
  count_ += static_cast<std::size_t>(by);
  sumUs_ += by * us;
  // One square can reach 2^70, beyond 64 bits.
  sumOfSquaresUs_ += static_cast<__int128>(by) * us * us;
}

Milliseconds DurationBins::binMean(std::size_t bin) const {
  // The mean of the durations actually in the bin, not its edge; the bin must be non-empty.
  return Milliseconds(static_cast<double>(sumsUs_[bin]) / counts_[bin] / 1000.0);
}

// Rank counts from 0 and must be below count_.
Milliseconds DurationBins::atRank(std::size_t rank) const {
  std::size_t run = 0;
  while (rank >= runCounts_[run]) rank -= runCounts_[run++];
  for (std::size_t bin = run * kPerDoubling;; ++bin) {
    if (rank < counts_[bin]) return binMean(bin);
    rank -= counts_[bin];
  }
}

std::optional<DurationSummary> DurationBins::summary() const {
  if (count_ == 0) return std::nullopt;
  const auto quantile = [this](double p) {
    // Interpolates between neighbouring ranks. With 4 durations, p 0.25 gives position 0.75, so
    // the result is rank 0 plus 0.75 of the step to rank 1.
    const double position = p * static_cast<double>(count_ - 1);
    const auto below = static_cast<std::size_t>(std::floor(position));
    const std::size_t above = std::min(below + 1, count_ - 1);
    const Milliseconds low = atRank(below);
    return low + (atRank(above) - low) * (position - static_cast<double>(below));
  };
  const double n = static_cast<double>(count_);
  const double meanUs = static_cast<double>(sumUs_) / n;
  // Sums of whole microseconds: what was added and taken back leaves no rounding behind.
  const double squares =
      static_cast<double>(sumOfSquaresUs_ - static_cast<__int128>(sumUs_) * sumUs_ / count_);
  DurationSummary s;
  s.count = count_;
  s.minimum = atRank(0);
  s.lowerQuartile = quantile(0.25);
  s.median = quantile(0.5);
  s.upperQuartile = quantile(0.75);
  s.maximum = atRank(count_ - 1);
  s.mean = Milliseconds(meanUs / 1000);
  // Sample deviation over n − 1; rounding in the conversion can leave squares slightly negative,
  // hence the floor at 0.
  s.standardDeviation =
      Milliseconds(count_ > 1 ? std::sqrt(std::max(0.0, squares) / (n - 1)) / 1000 : 0.0);
  return s;
}

}  // namespace record
