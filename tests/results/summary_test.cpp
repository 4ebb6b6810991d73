// The figures of a finished test: what they are made of, and that no time a session can
// hold makes them wrap.

#include <gtest/gtest.h>
#include <limits>

#include "results/summary.h"

using namespace results;
using TestKind = results::Test;

namespace {

Session sessionOf(TestKind test, std::vector<Trial> trials, std::int64_t limitMs = 10000) {
  Session s;
  s.test = test;
  s.limitMs = limitMs;
  s.trials = std::move(trials);
  return s;
}

TEST(SessionSummary, CountsTimesMissesAndAnticipations) {
  const SessionSummary sum =
      summarize(sessionOf(TestKind::Activation, {{Outcome::Timed, 300},
                                                 {Outcome::Anticipation, 1200},
                                                 {Outcome::Timed, 500},
                                                 {Outcome::Miss, 10000}}));
  ASSERT_TRUE(sum.times);
  EXPECT_EQ(sum.times->count, 2u);
  EXPECT_DOUBLE_EQ(sum.times->mean.count(), 400);
  EXPECT_EQ(sum.misses, 1);
  EXPECT_EQ(sum.anticipations, 1);
}

TEST(SessionSummary, ARepetitionIsSummedUpByItsIntervals) {
  const SessionSummary sum = summarize(sessionOf(
      TestKind::Repetition,
      {{Outcome::Timed, 100}, {Outcome::Timed, 350}, {Outcome::Timed, 450}, {Outcome::Timed, 900}},
      2000));
  EXPECT_EQ(sum.presses, 4);
  EXPECT_DOUBLE_EQ(sum.pressesPerSecond, 2.0);
  ASSERT_TRUE(sum.times);
  EXPECT_DOUBLE_EQ(sum.times->minimum.count(), 100);
  EXPECT_DOUBLE_EQ(sum.times->maximum.count(), 450);
}

// Whatever times a session holds, the figures stay between none and the longest limit:
// nothing is multiplied or subtracted past the range of its type.
TEST(SessionSummary, NoTimeMakesTheFiguresWrap) {
  constexpr std::int64_t lowest = std::numeric_limits<std::int64_t>::min();
  constexpr std::int64_t highest = std::numeric_limits<std::int64_t>::max();
  const std::vector<Session> cases{
      sessionOf(TestKind::Activation, {{Outcome::Timed, 10'000'000'000'000}, {Outcome::Timed, 5}}),
      sessionOf(TestKind::Release, {{Outcome::Timed, lowest}, {Outcome::Timed, highest}}),
      sessionOf(TestKind::Repetition,
                {{Outcome::Timed, lowest}, {Outcome::Timed, 5}, {Outcome::Timed, highest}},
                highest),
  };
  for (const Session& s : cases) {
    const SessionSummary sum = summarize(s);
    ASSERT_TRUE(sum.times);
    EXPECT_GE(sum.times->minimum.count(), 0);
    EXPECT_LE(sum.times->maximum.count(), double(kLongestLimitMs));
    EXPECT_FALSE(summaryRows(s).empty());
  }
}

}  // namespace
