/*
 * Keeps recent held hold tests in a ring and turns a read count into time at their pooled rate:
 * total elapsed time over total reads, times the reads asked for.
 */
#include "record/tremor_timing.h"

#include "engine/switch_observer.h"

namespace record {

void TremorTiming::addHeldTest(std::int64_t reads, Duration elapsed) {
  // Dropping tests of no reads keeps the divisor in timeOfReads above zero.
  if (reads <= 0) return;
  recent_[next_] = {reads, elapsed};
  next_ = (next_ + 1) % kRecentTests;
  if (count_ < kRecentTests) ++count_;
}

std::optional<Milliseconds> TremorTiming::timeOfReads(std::int64_t reads) const {
  if (count_ == 0) return std::nullopt;
  std::int64_t timedReads = 0;
  Duration elapsed{};
  for (std::size_t i = 0; i < count_; ++i) {
    timedReads += recent_[i].reads;
    elapsed += recent_[i].elapsed;
  }
  // For example, 200 reads in 100 ms gives 0.5 ms per read, so 4 reads gives 2 ms.
  return Milliseconds(elapsed) * (static_cast<double>(reads) / static_cast<double>(timedReads));
}

std::optional<Milliseconds> TremorTiming::perRead() const { return timeOfReads(1); }

std::optional<Milliseconds> TremorTiming::positionTime(int position) const {
  return timeOfReads(static_cast<std::int64_t>(position) * engine::kHoldReadsPerStep);
}

}  // namespace record
