#pragma once

// Sessions as a CSV file for a spreadsheet (platform/csv_row.h): one row per trial under
// a header row.

#include <QByteArray>
#include <QString>
#include <vector>

#include "results/session.h"

namespace results {

QByteArray csvOf(const std::vector<Session>& sessions);
// Writes the file whole, or leaves the one at path as it was; false on failure.
bool saveCsv(const QString& path, const std::vector<Session>& sessions);

}  // namespace results
