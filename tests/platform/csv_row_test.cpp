// CSV rows as a spreadsheet reads them back: quoting where a cell needs it, and a cell a
// spreadsheet would run as a formula kept as text.

#include <gtest/gtest.h>

#include "platform/csv_row.h"

namespace {

struct CellCase {
  const char* cell;
  const char* written;
};

TEST(CsvRow, QuotesWhereNeededAndKeepsFormulasAsText) {
  const std::vector<CellCase> cases{
      {"", ""},
      {"山田", "山田"},
      {"1+2", "1+2"},
      {"250.0", "250.0"},
      {"a,b", "\"a,b\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"two\nlines", "\"two\nlines\""},
      {"=1+1", "'=1+1"},
      {"+81", "'+81"},
      {"-3", "'-3"},
      {"@SUM(A1)", "'@SUM(A1)"},
      {"\tx", "'\tx"},
      {"\rx", "\"'\rx\""},
      {"=HYPERLINK(\"http://a\",\"b\")", "\"'=HYPERLINK(\"\"http://a\"\",\"\"b\"\")\""},
  };
  for (const CellCase& c : cases) {
    SCOPED_TRACE(c.cell);
    EXPECT_EQ(platform::csvRow({c.cell}), std::string(c.written) + "\r\n");
  }
  EXPECT_EQ(platform::csvRow({"a", "=b", "c,d"}), "a,'=b,\"c,d\"\r\n");
}

}  // namespace
