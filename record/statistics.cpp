/*
 * summarize turns durations into double milliseconds, sorts them once, and reads the extremes and
 * the interpolated quartiles from the sorted values. The mean and the sample deviation come from
 * two passes over them.
 */
#include "record/statistics.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace record {
namespace {

// The p-quantile of sorted values, interpolating at position p * (n - 1).
double quantile(const std::vector<double>& sorted, double p) {
  // With n = 5 and p = 0.25 the position is 1.0, which reads sorted[1]. With n = 4 and p = 0.5 it
  // is 1.5, halfway between sorted[1] and sorted[2]. Clamping above lets p = 1 read the last value
  // without passing the end; the vector must not be empty.
  const double position = p * static_cast<double>(sorted.size() - 1);
  const auto below = static_cast<std::size_t>(std::floor(position));
  const std::size_t above = std::min(below + 1, sorted.size() - 1);
  const double fraction = position - static_cast<double>(below);
  return sorted[below] + (sorted[above] - sorted[below]) * fraction;
}

}  // namespace

std::optional<DurationSummary> summarize(std::span<const Duration> durations) {
  if (durations.empty()) return std::nullopt;
  std::vector<double> ms;
  ms.reserve(durations.size());
  for (const Duration d : durations) ms.push_back(Milliseconds(d).count());
  std::sort(ms.begin(), ms.end());

  double sum = 0;
  for (const double v : ms) sum += v;
  const double mean = sum / static_cast<double>(ms.size());
  double squares = 0;
  // The squared deviations from the mean are summed in a second pass, not taken from a running sum
  // of squares.
  for (const double v : ms) squares += (v - mean) * (v - mean);
  // A single duration has no spread to divide by count - 1, so its deviation is zero.
  const double variance = ms.size() > 1 ? squares / static_cast<double>(ms.size() - 1) : 0.0;

  DurationSummary s;
  s.count = ms.size();
  s.minimum = Milliseconds(ms.front());
  s.lowerQuartile = Milliseconds(quantile(ms, 0.25));
  s.median = Milliseconds(quantile(ms, 0.5));
  s.upperQuartile = Milliseconds(quantile(ms, 0.75));
  s.maximum = Milliseconds(ms.back());
  s.mean = Milliseconds(mean);
  s.standardDeviation = Milliseconds(std::sqrt(variance));
  return s;
}

}  // namespace record
