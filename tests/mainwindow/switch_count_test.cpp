#include "mainwindow/switch_count.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

struct CountCase {
  QString text;
  long value;
  int height;
};

class SwitchCountText : public ::testing::TestWithParam<CountCase> {};

TEST_P(SwitchCountText, ReadsAsStringToLongAndPicksTheHeight) {
  const CountCase& c = GetParam();
  EXPECT_EQ(mainwindow::switchCountFromText(c.text), c.value);
  EXPECT_EQ(mainwindow::heightForSwitchCount(c.text), c.height);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SwitchCountText,
    ::testing::Values(CountCase{u" 4"_s, 4, 324}, CountCase{u"4"_s, 4, 324},
                      CountCase{u" 8"_s, 8, 476}, CountCase{u"8"_s, 8, 476},
                      CountCase{u"12"_s, 12, 476}, CountCase{u""_s, 0, 476},
                      CountCase{u"four"_s, 0, 476},
                      // Digits up to the first non-digit; every C blank before them; a sign.
                      CountCase{u"4 switches"_s, 4, 324}, CountCase{u"\t\n\v\f\r 4"_s, 4, 324},
                      CountCase{u"+4"_s, 4, 324}, CountCase{u"004"_s, 4, 324},
                      CountCase{u"-4"_s, -4, 476}, CountCase{u"+"_s, 0, 476},
                      CountCase{u" - 4"_s, 0, 476}, CountCase{u"4.0"_s, 4, 324},
                      CountCase{u"44"_s, 44, 476},
                      // Only ASCII digits and blanks count, as in the C locale.
                      CountCase{u"４"_s, 0, 476}, CountCase{u"\u30004"_s, 0, 476},
                      // Out of range saturates instead of wrapping round to a small number.
                      CountCase{u"18446744073709551620"_s, std::numeric_limits<long>::max(), 476},
                      CountCase{u"-18446744073709551620"_s, std::numeric_limits<long>::min(), 476},
                      CountCase{u"9223372036854775807"_s, std::numeric_limits<long>::max(), 476},
                      CountCase{u"-9223372036854775808"_s, std::numeric_limits<long>::min(), 476}));

}  // namespace
