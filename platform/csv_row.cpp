/*
 * Builds one CSV line: cells joined by commas and ended by CRLF, each prefixed with an apostrophe
 * when it starts like a formula, and quoted when needed.
 */
#include "platform/csv_row.h"

namespace platform {

namespace {

std::string cell(const std::string& text) {
  std::string written = text;
  if (!text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos)
    written.insert(0, 1, '\'');
  if (written.find_first_of(",\"\r\n") == std::string::npos) return written;
  std::string quoted = "\"";
  for (const char c : written) {
    // A quote inside is doubled: a"b is written "a""b".
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

}  // namespace

std::string csvRow(const std::vector<std::string>& cells) {
  std::string row;
  for (std::size_t n = 0; n < cells.size(); ++n) {
    if (n > 0) row += ',';
    row += cell(cells[n]);
  }
  return row + "\r\n";
}

}  // namespace platform
