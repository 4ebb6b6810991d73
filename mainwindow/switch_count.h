#pragma once

#include <QString>

namespace mainwindow {

// The switch count as a C-library string-to-long conversion reads it: leading blanks
// skipped, an optional sign, decimal digits up to the first non-digit, 0 if there are
// none; out-of-range values saturate.
long switchCountFromText(const QString& text);

// Outer window height for a switch count text: one row of panels for 4, both otherwise.
int heightForSwitchCount(const QString& text);

inline constexpr int kEventOptionHeight = 172;

}  // namespace mainwindow
