#pragma once

#include <QString>
#include <optional>

namespace ini {

// The whole text as an integer: decimal with an optional sign, or hexadecimal after
// "0x"/"0X" when longer than two characters (up to 32 bits, taken as a signed int).
// Anything else, trailing junk included, is no integer.
std::optional<int> parseProfileInteger(const QString& text);

}  // namespace ini
