/*
 * Proposes settings from measured times in three stages. The tremor filter and the wait are each
 * judged alone from their own evidence, and the reaction is then chosen from their verdicts, so
 * suggestSettings must run it last. Each stage stops early with a count of the evidence still
 * needed. appliedTo merges the three into the settings in force, and proposesAnything tells
 * whether any stage had enough to say.
 */
#include "record/suggestion.h"

#include <algorithm>
#include <cmath>

namespace record {

namespace {

using Reaction = engine::ReactionSettings::Reaction;

// How many more are needed: 7 gives 3, and 10 or more gives 0.
std::size_t shortOf(std::size_t have) { return have < kPressesNeeded ? kPressesNeeded - have : 0; }

// Of 20 intended presses, 19 kept passes (19 >= 19) and 18 does not.
bool keepsEnough(std::size_t kept, std::size_t of) {
  return static_cast<double>(kept) >= kShareToKeep * static_cast<double>(of);
}

}  // namespace

TremorSuggestion suggestTremorFilter(const TremorEvidence& evidence) {
  TremorSuggestion s;
  s.intended = evidence.intendedHolds.size();
  s.taps = evidence.tapHolds.size();
  s.morePressesNeeded = shortOf(s.intended);
  // The verdict stays at its default, TooFewPresses.
  if (s.morePressesNeeded > 0) return s;
  // Without taps there is nothing to reject, so position times are not needed for this verdict.
  if (s.taps == 0) {
    s.verdict = TremorSuggestion::Verdict::NotNeeded;
    return s;
  }
  // Every position needs a measured time, or no position can be weighed.
  if (!std::all_of(evidence.positionTimes.begin(), evidence.positionTimes.end(),
                   [](const auto& t) { return t.has_value(); })) {
    s.verdict = TremorSuggestion::Verdict::PositionTimesUnknown;
    return s;
  }

  bool anyKeeps = false;
  // Positions are tried upward. One counts only when holds at least its time keep enough intended
  // presses. A later one replaces the choice only when it rejects strictly more taps, so ties stay
  // with the lowest. anyKeeps lets the first qualifying position be taken even if it rejects no
  // taps.
  for (int position = 1; position <= kBarPositions; ++position) {
    const Milliseconds time = *evidence.positionTimes[position - 1];
    const auto kept = static_cast<std::size_t>(
        std::count_if(evidence.intendedHolds.begin(), evidence.intendedHolds.end(),
                      [time](Duration held) { return Milliseconds(held) >= time; }));
    if (!keepsEnough(kept, s.intended)) continue;
    const auto rejected = static_cast<std::size_t>(
        std::count_if(evidence.tapHolds.begin(), evidence.tapHolds.end(),
                      [time](Duration held) { return Milliseconds(held) < time; }));
    if (anyKeeps && rejected <= s.tapsRejected) continue;
    anyKeeps = true;
    s.position = position;
    s.positionTime = time;
    s.intendedKept = kept;
    s.tapsRejected = rejected;
  }
  // With 40 intended presses the bar is 2 rejected taps: rejecting 2 gives Position, and rejecting
  // 1 gives NotNeeded.
  if (!anyKeeps) {
    s.verdict = TremorSuggestion::Verdict::IntendedTooShort;
  } else if (static_cast<double>(s.tapsRejected) <
             kTapsWorthFiltering * static_cast<double>(s.intended)) {
    s.verdict = TremorSuggestion::Verdict::NotNeeded;
  } else {
    s.verdict = TremorSuggestion::Verdict::Position;
  }
  return s;
}

WaitSuggestion suggestHardToRelease(std::span<const Duration> letGoTimes) {
  WaitSuggestion s;
  s.times = letGoTimes.size();
  s.moreTimesNeeded = shortOf(s.times);
  if (s.moreTimesNeeded > 0) return s;

  std::vector<Duration> sorted(letGoTimes.begin(), letGoTimes.end());
  std::sort(sorted.begin(), sorted.end());
  // The smallest time that at least the share of the times do not exceed.
  const auto rank =
      static_cast<std::size_t>(std::ceil(kShareToKeep * static_cast<double>(sorted.size()) - 1e-9));
  // rank is ceil(0.95 n). The small subtraction keeps an exact product such as 0.95 × 20 = 19 from
  // rounding up to 20 through floating error, so 20 times give the 19th smallest and 10 times give
  // the largest.
  s.covered = Milliseconds(sorted[std::max<std::size_t>(rank, 1) - 1]);
  // If the covered time falls within the 700 ms before the mode reacts, the wait changes nothing.
  if (s.covered < kHardToReleaseLitTime) {
    s.verdict = WaitSuggestion::Verdict::NotNeeded;
    return s;
  }
  // Rounded up to whole steps, at least 1. 2.5 steps gives position 3, and exactly 2 steps stays 2
  // thanks to the epsilon.
  const double steps = s.covered.count() / engine::kWaitMsPerStep;
  s.position = std::max(1, static_cast<int>(std::ceil(steps - 1e-9)));
  s.verdict = WaitSuggestion::Verdict::Position;
  // Past the bar's end the position is clamped to 11, and the verdict says that even this falls
  // short.
  if (s.position > kBarPositions) {
    s.position = kBarPositions;
    s.verdict = WaitSuggestion::Verdict::BeyondLongest;
  }
  return s;
}

ReactionSuggestion suggestReaction(const TremorSuggestion& tremor, const WaitSuggestion& wait,
                                   std::optional<Milliseconds> pressMedian,
                                   std::optional<Milliseconds> releaseMedian) {
  ReactionSuggestion s;
  s.pressMedian = pressMedian;
  s.releaseMedian = releaseMedian;
  // The order is a priority: a proposed tremor filter first, then a proposed wait, then the
  // medians. Equal medians choose press, because release must be strictly faster. With none of
  // these the reason stays NoComparison.
  if (tremor.verdict == TremorSuggestion::Verdict::Position) {
    s.reason = ReactionSuggestion::Reason::TremorNeedsPress;
  } else if (wait.verdict == WaitSuggestion::Verdict::Position ||
             wait.verdict == WaitSuggestion::Verdict::BeyondLongest) {
    s.reason = ReactionSuggestion::Reason::SlowToLetGo;
  } else if (pressMedian && releaseMedian) {
    const bool releaseFaster = *releaseMedian < *pressMedian;
    s.reaction = releaseFaster ? Reaction::OnRelease : Reaction::OnPress;
    s.reason = releaseFaster ? ReactionSuggestion::Reason::ReleaseFaster
                             : ReactionSuggestion::Reason::PressFaster;
  }
  return s;
}

bool Suggestion::proposesAnything() const {
  // A tremor NotNeeded counts as a proposal, since it turns the filter off; only missing evidence
  // in all three stages proposes nothing.
  return (tremor.verdict != TremorSuggestion::Verdict::TooFewPresses &&
          tremor.verdict != TremorSuggestion::Verdict::PositionTimesUnknown) ||
         wait.verdict != WaitSuggestion::Verdict::TooFewTimes ||
         reaction.reason != ReactionSuggestion::Reason::NoComparison;
}

engine::ReactionSettings Suggestion::appliedTo(engine::ReactionSettings s) const {
  using TV = TremorSuggestion::Verdict;
  using WV = WaitSuggestion::Verdict;
  // The filters exclude each other: rejected taps weigh more than a held switch reacting
  // again, so a proposed tremor filter leaves the wait unproposed.
  const bool tremorOn = tremor.verdict == TV::Position;
  const bool waitOn =
      !tremorOn && (wait.verdict == WV::Position || wait.verdict == WV::BeyondLongest);
  // A proposed filter turns on at its position. NotNeeded, IntendedTooShort or a proposed wait
  // turns it off, and the other verdicts leave the current value.
  if (tremorOn) {
    s.tremorFilter = true;
    s.tremorPosition = static_cast<std::uint8_t>(tremor.position);
  } else if (tremor.verdict == TV::NotNeeded || tremor.verdict == TV::IntendedTooShort || waitOn) {
    s.tremorFilter = false;
  }
  // The same rule for the wait; TooFewTimes leaves it as it is.
  if (waitOn) {
    s.hardToRelease = true;
    s.hardToReleasePosition = static_cast<std::uint8_t>(wait.position);
  } else if (wait.verdict == WV::NotNeeded || tremorOn) {
    s.hardToRelease = false;
  }
  if (reaction.reason != ReactionSuggestion::Reason::NoComparison) s.reaction = reaction.reaction;
  // This runs before the next line, so a proposed release reaction clears filters left on from the
  // current settings. Any filter still on then forces press reaction.
  if (s.reaction == Reaction::OnRelease) s.tremorFilter = s.hardToRelease = false;
  if (s.tremorFilter || s.hardToRelease) s.reaction = Reaction::OnPress;
  return s;
}

Suggestion suggestSettings(const TremorEvidence& tremor, std::span<const Duration> letGoTimes,
                           std::optional<Milliseconds> pressMedian,
                           std::optional<Milliseconds> releaseMedian) {
  Suggestion s;
  s.tremor = suggestTremorFilter(tremor);
  s.wait = suggestHardToRelease(letGoTimes);
  // The reaction reads the other two verdicts, so it comes after them.
  s.reaction = suggestReaction(s.tremor, s.wait, pressMedian, releaseMedian);
  return s;
}

}  // namespace record
