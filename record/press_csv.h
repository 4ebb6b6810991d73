#pragma once

#include <span>
#include <string>

#include "record/press.h"

namespace record {

// The presses of a record as a CSV file (platform/csv_row.h), one row each under a header
// row; times in seconds from the record's start, durations in milliseconds.
std::string pressesAsCsv(std::span<const Press> presses, Timestamp recordStart);

// "1" to "8", or the switches pressed together joined by "+".
std::string switchesText(std::int32_t switches);
// What the press caused, in the words of the window.
std::string outcomeText(Outcome outcome);

}  // namespace record
