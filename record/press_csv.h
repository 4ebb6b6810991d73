#pragma once

#include <string>

#include "record/press.h"
#include "record/press_ring.h"

namespace record {

// The presses of a record as a CSV file (platform/csv_row.h), one row each under a header
// row, numbered by their place in the record; times in seconds from the record's start,
// durations in milliseconds, both to the microsecond.
std::string pressesAsCsv(const PressRing& presses, Timestamp recordStart);

// "1" to "8", or the switches pressed together joined by "+".
std::string switchesText(std::int32_t switches);
// What the press caused, in the words of the window.
std::string outcomeText(Outcome outcome);

}  // namespace record
