#pragma once

// The figures of one finished test, as the window, the history and the report show them.

#include <QString>
#include <optional>
#include <utility>
#include <vector>

#include "record/statistics.h"
#include "results/session.h"

namespace results {

struct SessionSummary {
  // Activation and release: the answered trials' times. Repetition: the intervals
  // between presses.
  std::optional<record::DurationSummary> times;
  int misses = 0;
  int anticipations = 0;
  int presses = 0;              // repetition
  double pressesPerSecond = 0;  // repetition: presses over the length of the run
};

SessionSummary summarize(const Session& session);

// The figures as rows of name and value: mean, median, standard deviation, fastest,
// slowest, misses and anticipations (repetition: presses and presses per second first).
std::vector<std::pair<QString, QString>> summaryRows(const Session& session);

// Milliseconds as the window writes them: "312 ms", to one decimal where needed.
QString millisecondsText(record::Milliseconds ms);

}  // namespace results
