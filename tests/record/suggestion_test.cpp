/*
 * Checks the three proposal functions against tables of recorded evidence. suggestTremorFilter
 * works on intended and short hold times, and suggestHardToRelease works on let-go times.
 * suggestSettings combines both with the press and release medians into settings applied over
 * those in force. Each case builds its durations from runs() and evidence() and compares verdict,
 * position and counts field by field. Each case also asks the matching text function for a
 * non-empty line, and three closing tests pin the exact wording.
 */
#include "record/suggestion.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "record/suggestion_text.h"

namespace {

using namespace std::chrono_literals;
using record::Duration;
using record::Milliseconds;
using Reaction = engine::ReactionSettings::Reaction;
using TremorVerdict = record::TremorSuggestion::Verdict;
using WaitVerdict = record::WaitSuggestion::Verdict;
using Reason = record::ReactionSuggestion::Reason;

// Durations given as (count, each) runs.
std::vector<Duration> runs(std::initializer_list<std::pair<int, Duration>> list) {
  // Expands each (count, each) pair in order, so {{2, 50ms}, {1, 9s}} gives 50 ms, 50 ms, 9 s; an
  // empty list gives no durations at all.
  std::vector<Duration> all;
  for (const auto& [count, each] : list) all.insert(all.end(), std::size_t(count), each);
  return all;
}

// Position p of the tremor bar stands for p × 100 ms on the machine of these cases.
record::TremorEvidence evidence(std::vector<Duration> intended, std::vector<Duration> taps,
                                bool timesMeasured = true) {
  // The position times start from {}; with timesMeasured false they stay that way, which is how
  // TapsButPositionsNotMeasured reaches PositionTimesUnknown.
  record::TremorEvidence e{std::move(intended), std::move(taps), {}};
  if (timesMeasured)
    for (int p = 1; p <= record::kBarPositions; ++p)
      e.positionTimes[p - 1] = Milliseconds(100.0 * p);
  return e;
}

// One expected result of suggestTremorFilter: name becomes the test's name, more is
// morePressesNeeded, kept is intendedKept and rejected is tapsRejected.
struct TremorCase {
  const char* name;
  record::TremorEvidence evidence;
  TremorVerdict verdict;
  int position;
  std::size_t more;
  std::size_t kept;
  std::size_t rejected;
};

class TremorFilterFor : public testing::TestWithParam<TremorCase> {};

TEST_P(TremorFilterFor, ProposesThePositionThatKeepsTheIntendedPresses) {
  const TremorCase& c = GetParam();
  const record::TremorSuggestion s = record::suggestTremorFilter(c.evidence);
  EXPECT_EQ(s.verdict, c.verdict);
  EXPECT_EQ(s.position, c.position);
  EXPECT_EQ(s.morePressesNeeded, c.more);
  EXPECT_EQ(s.intendedKept, c.kept);
  EXPECT_EQ(s.tapsRejected, c.rejected);
  // Only non-empty here; the exact wording is pinned by the SuggestionText tests further down.
  EXPECT_FALSE(record::tremorSuggestionText(s).empty());
}

// The cases bear out a floor of ten intended presses, since nine asks for 1 more and none asks for
// 10. They also bear out a floor of 95 % kept: with 280 ms taps, position 3 (300 ms) keeps 19 of
// 20 when one intended press is 250 ms, but only 18 when two are, so nothing is proposed. Taps
// must reach 5 % of the intended presses: 1 in 40 is 2.5 %, 2 in 40 is exactly 5 % and gets a
// filter.
INSTANTIATE_TEST_SUITE_P(
    HoldTimes, TremorFilterFor,
    testing::Values(
        TremorCase{"NineIntendedPressesAreTooFew", evidence(runs({{9, 600ms}}), runs({{5, 50ms}})),
                   TremorVerdict::TooFewPresses, 0, 1, 0, 0},
        TremorCase{"NoIntendedPressAtAll", evidence({}, runs({{5, 50ms}})),
                   TremorVerdict::TooFewPresses, 0, 10, 0, 0},
        TremorCase{"NoTapsNeedNoFilter", evidence(runs({{12, 400ms}}), {}, false),
                   TremorVerdict::NotNeeded, 0, 0, 0, 0},
        TremorCase{"TapsButPositionsNotMeasured",
                   evidence(runs({{12, 400ms}}), runs({{3, 50ms}}), false),
                   TremorVerdict::PositionTimesUnknown, 0, 0, 0, 0},
        // Every position from 2 to 5 keeps all and rejects all: the lowest delays least.
        TremorCase{"ClearSplitTakesTheLowestThatRejectsAll",
                   evidence(runs({{10, 500ms}, {10, 700ms}}), runs({{5, 50ms}, {5, 150ms}})),
                   TremorVerdict::Position, 2, 0, 20, 10},
        // One intended press of twenty may be lost (95 % kept), not two.
        TremorCase{"OneShortIntendedPressOfTwentyIsGivenUp",
                   evidence(runs({{19, 600ms}, {1, 250ms}}), runs({{10, 280ms}})),
                   TremorVerdict::Position, 3, 0, 19, 10},
        TremorCase{"TwoShortIntendedPressesOfTwentyAreKept",
                   evidence(runs({{18, 600ms}, {2, 250ms}}), runs({{10, 280ms}})),
                   TremorVerdict::NotNeeded, 1, 0, 20, 0},
        // A tap in 40 presses is under the 5 % worth a delay on every press; two are not.
        TremorCase{"OneTapInFortyIsNotWorthIt", evidence(runs({{40, 600ms}}), runs({{1, 50ms}})),
                   TremorVerdict::NotNeeded, 1, 0, 40, 1},
        TremorCase{"TwoTapsInFortyAre", evidence(runs({{40, 600ms}}), runs({{2, 50ms}})),
                   TremorVerdict::Position, 1, 0, 40, 2},
        // A tap exactly as long as a position's time is held through its count.
        TremorCase{"TapAsLongAsThePositionIsKept",
                   evidence(runs({{20, 900ms}}), runs({{4, 300ms}})), TremorVerdict::Position, 4, 0,
                   20, 4},
        TremorCase{"IntendedPressesShorterThanPositionOne",
                   evidence(runs({{10, 50ms}}), runs({{10, 20ms}})),
                   TremorVerdict::IntendedTooShort, 0, 0, 0, 0},
        TremorCase{"LongestPositionWhenTapsAreLong",
                   evidence(runs({{20, 3s}}), runs({{6, 1050ms}})), TremorVerdict::Position, 11, 0,
                   20, 6}),
    [](const auto& info) { return std::string(info.param.name); });

// One expected result of suggestHardToRelease; coveredMs is the let-go time, in milliseconds, that
// the proposed wait covers.
struct WaitCase {
  const char* name;
  std::vector<Duration> letGo;
  WaitVerdict verdict;
  int position;
  std::size_t more;
  double coveredMs;
};

class WaitFor : public testing::TestWithParam<WaitCase> {};

TEST_P(WaitFor, CoversNinetyFivePercentOfTheLetGoTimes) {
  const WaitCase& c = GetParam();
  const record::WaitSuggestion s = record::suggestHardToRelease(c.letGo);
  EXPECT_EQ(s.verdict, c.verdict);
  EXPECT_EQ(s.position, c.position);
  EXPECT_EQ(s.moreTimesNeeded, c.more);
  // covered is compared through count() as a double, so coveredMs must be in the same
  // milliseconds.
  EXPECT_DOUBLE_EQ(s.covered.count(), c.coveredMs);
  EXPECT_FALSE(record::waitSuggestionText(s, {}).empty());
}

// These cases agree with wait position n covering let-go times up to n seconds, the end included.
// So 700 ms takes 1, 1500 ms and exactly 2 s take 2, 9 s takes 9, and 12 s lies past position 11,
// the longest. With one 9 s let-go in twenty the 95 % mark stays at 1500 ms; with two it reaches 9
// s.
INSTANTIATE_TEST_SUITE_P(
    LetGoTimes, WaitFor,
    testing::Values(WaitCase{"NineAreTooFew", runs({{9, 3s}}), WaitVerdict::TooFewTimes, 0, 1, 0},
                    WaitCase{"QuickLetGoNeedsNoWait", runs({{20, 300ms}}), WaitVerdict::NotNeeded,
                             0, 0, 300},
                    WaitCase{"LetGoAtTheLitTimeNeedsTheShortestWait", runs({{20, 700ms}}),
                             WaitVerdict::Position, 1, 0, 700},
                    // One slow let-go in twenty is outside the 95 %.
                    WaitCase{"OneSlowLetGoOfTwentyIsLeftOut", runs({{19, 1500ms}, {1, 9s}}),
                             WaitVerdict::Position, 2, 0, 1500},
                    WaitCase{"TwoSlowLetGoesOfTwentyAreCovered", runs({{18, 1500ms}, {2, 9s}}),
                             WaitVerdict::Position, 9, 0, 9000},
                    WaitCase{"ExactlyTwoSecondsTakesPositionTwo", runs({{20, 2s}}),
                             WaitVerdict::Position, 2, 0, 2000},
                    WaitCase{"LongerThanTheLongestWait", runs({{20, 12s}}),
                             WaitVerdict::BeyondLongest, 11, 0, 12000}),
    [](const auto& info) { return std::string(info.param.name); });

// The settings a proposal gives from the settings in force.
struct ApplyCase {
  const char* name;
  record::TremorEvidence tremor;
  std::vector<Duration> letGo;
  // An empty median stands for a test with no result; with no release median,
  // TooLittleEvidenceProposesNothing ends at NoComparison.
  std::optional<Milliseconds> pressMedian;
  std::optional<Milliseconds> releaseMedian;
  engine::ReactionSettings current;
  Reason reason;
  engine::ReactionSettings applied;
  // Only the last case sets this false.
  bool proposes = true;
};

// Fills ReactionSettings in its member order: reaction, tremor flag and position, wait flag and
// position, event flag and event key; event mode sets the key to 9, otherwise 0.
engine::ReactionSettings settings(Reaction reaction, bool tremor, int tremorPosition, bool wait,
                                  int waitPosition, bool event = false) {
  return {reaction,
          tremor,
          std::uint8_t(tremorPosition),
          wait,
          std::uint8_t(waitPosition),
          event,
          std::uint8_t(event ? 9 : 0)};
}

// 150 ms taps need position 2 (200 ms) to be rejected, while all 20 intended presses of 600 ms
// stay.
const record::TremorEvidence kTapsCallForTwo = evidence(runs({{20, 600ms}}), runs({{5, 150ms}}));
const record::TremorEvidence kNoTaps = evidence(runs({{20, 600ms}}), {});
// Three intended presses is under the ten the tremor filter needs, so no filter is proposed from
// it.
const record::TremorEvidence kTooFew = evidence(runs({{3, 600ms}}), runs({{5, 150ms}}));
// 2500 ms let-go times give wait position 3 in the expected settings below.
const std::vector<Duration> kSlowLetGo = runs({{20, 2500ms}});
// 200 ms let-go times need no wait.
const std::vector<Duration> kQuickLetGo = runs({{20, 200ms}});

class SettingsFor : public testing::TestWithParam<ApplyCase> {};

TEST_P(SettingsFor, AreConsistentAsTheMainWindowKeepsThem) {
  const ApplyCase& c = GetParam();
  const record::Suggestion s =
      record::suggestSettings(c.tremor, c.letGo, c.pressMedian, c.releaseMedian);
  EXPECT_EQ(s.reaction.reason, c.reason);
  EXPECT_EQ(s.proposesAnything(), c.proposes);
  // appliedTo(current) is compared whole. Positions that are not proposed stay as they were, such
  // as wait position 5 in TremorFilterWinsOverTheWait and tremor position 3 when a wait replaces
  // the filter.
  EXPECT_EQ(s.appliedTo(c.current), c.applied);
  EXPECT_FALSE(record::reactionSuggestionText(s.reaction).empty());
}

// By these cases, a tremor proposal wins over a slow let-go, which wins over comparing medians.
// Either filter brings the press reaction and turns the other filter off. A comparison of medians
// turns both filters off, and equal medians keep the press reaction. The event flag and key are
// left as they are.
INSTANTIATE_TEST_SUITE_P(
    Proposals, SettingsFor,
    testing::Values(ApplyCase{"TremorFilterTakesPressReaction", kTapsCallForTwo, kQuickLetGo, 400ms,
                              300ms, settings(Reaction::OnRelease, false, 1, false, 1),
                              Reason::TremorNeedsPress,
                              settings(Reaction::OnPress, true, 2, false, 1)},
                    ApplyCase{"TremorFilterWinsOverTheWait",
                              kTapsCallForTwo,
                              kSlowLetGo,
                              {},
                              {},
                              settings(Reaction::OnPress, false, 1, true, 5),
                              Reason::TremorNeedsPress,
                              settings(Reaction::OnPress, true, 2, false, 5)},
                    ApplyCase{"SlowLetGoTakesTheWaitAndPress", kNoTaps, kSlowLetGo, 400ms, 300ms,
                              settings(Reaction::OnRelease, false, 4, false, 1),
                              Reason::SlowToLetGo, settings(Reaction::OnPress, false, 4, true, 3)},
                    // A filter left on from before gives way to the one proposed.
                    ApplyCase{"ProposedWaitReplacesATremorFilterInForce",
                              kTooFew,
                              kSlowLetGo,
                              {},
                              {},
                              settings(Reaction::OnPress, true, 3, false, 1),
                              Reason::SlowToLetGo,
                              settings(Reaction::OnPress, false, 3, true, 3)},
                    ApplyCase{"FasterReleaseTakesReleaseReactionWithoutFilters",
                              kTooFew,
                              {},
                              450ms,
                              320ms,
                              settings(Reaction::OnPress, true, 3, false, 1),
                              Reason::ReleaseFaster,
                              settings(Reaction::OnRelease, false, 3, false, 1)},
                    ApplyCase{"EqualMediansKeepPress", kNoTaps, kQuickLetGo, 320ms, 320ms,
                              settings(Reaction::OnRelease, false, 1, true, 2), Reason::PressFaster,
                              settings(Reaction::OnPress, false, 1, false, 2)},
                    ApplyCase{"EventModeIsNeverTouched",
                              kTapsCallForTwo,
                              {},
                              {},
                              {},
                              settings(Reaction::OnPress, false, 1, false, 1, true),
                              Reason::TremorNeedsPress,
                              settings(Reaction::OnPress, true, 2, false, 1, true)},
                    ApplyCase{"TooLittleEvidenceProposesNothing",
                              kTooFew,
                              runs({{4, 3s}}),
                              400ms,
                              {},
                              settings(Reaction::OnPress, true, 3, false, 1),
                              Reason::NoComparison,
                              settings(Reaction::OnPress, true, 3, false, 1),
                              false}),
    [](const auto& info) { return std::string(info.param.name); });

// Seven presses asks for three more, matching the floor of ten.
TEST(SuggestionText, SaysHowManyMorePressesAreNeeded) {
  const auto s = record::suggestTremorFilter(evidence(runs({{7, 600ms}}), {}));
  EXPECT_EQ(record::tremorSuggestionText(s),
            "手ぶれ対策: 意図した押しが 7 回では提案できません。あと 3 回必要です。");
}

// 0.20 秒 comes from position 2's 200 ms in positionTimes, written with two decimals.
TEST(SuggestionText, GivesThePositionAsTheWindowMeasuresIt) {
  const auto s = record::suggestTremorFilter(kTapsCallForTwo);
  EXPECT_EQ(record::tremorSuggestionText(s),
            "手ぶれ対策: 位置 2 ≈ 0.20 秒。意図した押し 20 回のうち 20 回を残し、"
            "短い押し 5 回のうち 5 回を除きます。");
}

// With too few presses and no let-go times, the medians decide: 320 ms to release against 450 ms
// to press gives the release reaction.
TEST(SuggestionText, NamesBothMediansForTheReaction) {
  const auto s = record::suggestSettings(kTooFew, {}, 450ms, 320ms);
  EXPECT_EQ(
      record::reactionSuggestionText(s.reaction),
      "放して反応: 放すテストの中央値 320 ms が、反応テストの中央値 450 ms より速いためです。");
}

}  // namespace
