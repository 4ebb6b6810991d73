#pragma once

// The program's CSV files, as spreadsheets on Japanese desktops read them: UTF-8 after a
// byte order mark (without it they read Shift-JIS), CRLF line ends, and fields quoted
// where they need it. A cell that begins as a formula would (=, +, -, @, tab or CR) gets
// a leading apostrophe, so that a spreadsheet shows it as text rather than running it.

#include <string>
#include <string_view>
#include <vector>

namespace platform {

inline constexpr std::string_view kCsvByteOrderMark = "\xEF\xBB\xBF";

// One line of cells in UTF-8, with its CRLF.
std::string csvRow(const std::vector<std::string>& cells);

}  // namespace platform
