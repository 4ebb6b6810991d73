#pragma once

// A report of kept tests for handing on: one page per session with who, when, the switch
// and its settings, the figures, every trial and its chart. Text is embedded in the
// window's Japanese font, so the file reads the same on any computer.

#include <QByteArray>
#include <QString>
#include <vector>

#include "results/session.h"

namespace results {

QByteArray pdfReportOf(const std::vector<Session>& sessions);
// Writes the file whole, or leaves the one at path as it was; false on failure.
bool savePdfReport(const QString& path, const std::vector<Session>& sessions);

}  // namespace results
