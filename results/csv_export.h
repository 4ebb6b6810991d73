#pragma once

// Sessions as a CSV file for a spreadsheet: one row per trial, UTF-8 with a byte order
// mark (without it spreadsheets on Japanese desktops read the file as Shift-JIS), a
// header row, CRLF line ends and fields quoted where they need it.

#include <QByteArray>
#include <QString>
#include <vector>

#include "results/session.h"

namespace results {

QByteArray csvOf(const std::vector<Session>& sessions);
// Writes the file whole, or leaves the one at path as it was; false on failure.
bool saveCsv(const QString& path, const std::vector<Session>& sessions);

}  // namespace results
