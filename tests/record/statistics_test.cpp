/*
 * Checks record::summarize, which turns durations into a count, minimum, quartiles, median,
 * maximum, mean and standard deviation, all in milliseconds, and gives nothing for an empty list.
 * The cases show the quartiles interpolating linearly at p * (n - 1) in the sorted list: for 1, 2,
 * 3, 4 the lower one sits at 0.75, giving 1.75. They also show the deviation dividing by n - 1:
 * the squares sum to 5, 5 / 3 gives 1.2909944487 once rooted. Unsorted input, sub-millisecond and
 * nanosecond durations, and ten seconds and more are covered too.
 */
#include "record/statistics.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace std::chrono_literals;
using record::Duration;
using record::summarize;

struct Expected {
  double minimum, lowerQuartile, median, upperQuartile, maximum, mean, standardDeviation;
};

struct Case {
  const char* name;
  std::vector<Duration> durations;
  Expected ms;
};

class SummaryOf : public testing::TestWithParam<Case> {};

TEST_P(SummaryOf, GivesEachFigureInMilliseconds) {
  const Case& c = GetParam();
  const auto s = summarize(c.durations);
  ASSERT_TRUE(s.has_value());
  EXPECT_EQ(s->count, c.durations.size());
  // The deviation gets 1e-6 because its expected values are rounded to about ten digits.
  constexpr double tolerance = 1e-9;
  EXPECT_NEAR(s->minimum.count(), c.ms.minimum, tolerance);
  EXPECT_NEAR(s->lowerQuartile.count(), c.ms.lowerQuartile, tolerance);
  EXPECT_NEAR(s->median.count(), c.ms.median, tolerance);
  EXPECT_NEAR(s->upperQuartile.count(), c.ms.upperQuartile, tolerance);
  EXPECT_NEAR(s->maximum.count(), c.ms.maximum, tolerance);
  EXPECT_NEAR(s->mean.count(), c.ms.mean, tolerance);
  EXPECT_NEAR(s->standardDeviation.count(), c.ms.standardDeviation, 1e-6);
  // middleHalf is the upper quartile less the lower: 3.25 - 1.75 = 1.5 for the even case.
  EXPECT_NEAR(s->middleHalf().count(), c.ms.upperQuartile - c.ms.lowerQuartile, tolerance);
}

INSTANTIATE_TEST_SUITE_P(
    Durations, SummaryOf,
    testing::Values(
        Case{"One", {120ms}, {120, 120, 120, 120, 120, 120, 0}},
        Case{"AllEqual", {50ms, 50ms, 50ms, 50ms, 50ms}, {50, 50, 50, 50, 50, 50, 0}},
        // The median of an even count lies halfway between the middle two.
        Case{"EvenCountInterpolates",
             {1ms, 2ms, 3ms, 4ms},
             {1, 1.75, 2.5, 3.25, 4, 2.5, 1.2909944487}},
        Case{"UnsortedInput", {30ms, 10ms, 20ms}, {10, 15, 20, 25, 30, 20, 10}},
        Case{"SubMillisecond", {1500us, 500us}, {0.5, 0.75, 1, 1.25, 1.5, 1, 0.7071067812}},
        Case{"Nanoseconds",
             {Duration(1), Duration(3)},
             {1e-6, 1.5e-6, 2e-6, 2.5e-6, 3e-6, 2e-6, 1.4142135624e-6}},
        // One long hold does not drag the median and quartiles as it drags the mean.
        Case{"OutlierMovesMeanNotMedian",
             {100ms, 110ms, 120ms, 130ms, 10s},
             {100, 110, 120, 130, 10000, 2092, 4420.7205295}},
        Case{"TenSecondsAndMore",
             {10s, 20s},
             {1e4, 1.25e4, 1.5e4, 1.75e4, 2e4, 1.5e4, 7071.0678119}}),
    [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

// An empty list has no figures to give.
TEST(Summary, OfNothingIsNone) { EXPECT_FALSE(summarize({}).has_value()); }

}  // namespace
