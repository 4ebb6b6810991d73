#pragma once

#include <chrono>
#include <optional>
#include <span>

// Summary figures of a set of durations: hold times, let-go times, intervals, reaction times.
namespace record {

using Duration = std::chrono::nanoseconds;
using Milliseconds = std::chrono::duration<double, std::milli>;

struct DurationSummary {
  std::size_t count = 0;
  Milliseconds minimum{};
  Milliseconds lowerQuartile{};
  Milliseconds median{};
  Milliseconds upperQuartile{};
  Milliseconds maximum{};
  Milliseconds mean{};
  // The sample standard deviation (divided by count - 1); zero for a single duration.
  Milliseconds standardDeviation{};

  // The middle half of the durations lies between the quartiles.
  Milliseconds middleHalf() const { return upperQuartile - lowerQuartile; }
};

// Quartiles and the median interpolate linearly between the two nearest durations of the
// sorted set (the method most statistics programs use by default), so they do not jump
// when one duration is added. Nothing to summarise gives no summary.
std::optional<DurationSummary> summarize(std::span<const Duration> durations);

}  // namespace record
