#pragma once

// The charts of kept tests, drawn by Qt Charts; every figure in them is also in a table
// beside them, for readers that do not see charts.

#include <vector>

#include "results/session.h"

class QChart;

namespace results {

// One test's trials: each answered trial's time (repetition: each interval), in order.
QChart* trialChart(const Session& session);
// Sessions over time: the median per session date, with the middle half as a band.
QChart* historyChart(const std::vector<Session>& sessions);

}  // namespace results
