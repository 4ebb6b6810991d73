#pragma once

// Settings proposed from what was measured of a user: the tremor filter's position from
// hold times, the hard-to-release wait from let-go times, and the reaction. Free of
// widgets, so that the window, the report and the tests share one arithmetic.

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "engine/switch_observer.h"
#include "record/statistics.h"

namespace record {

// Both bars of the main window run from position 1 to 11.
inline constexpr int kBarPositions = 11;
// Fewer intended presses (or let-go times) than this say too little to propose anything.
inline constexpr std::size_t kPressesNeeded = 10;
// A proposed position keeps, or covers, at least this share of what the user meant.
inline constexpr double kShareToKeep = 0.95;
// Taps the filter would reject, as a share of the intended presses, below which the delay
// it adds to every press is not worth it.
inline constexpr double kTapsWorthFiltering = 0.05;
// Hard-to-release mode shows a reaction this long before the wait; a switch let go by then
// behaves as without the mode.
inline constexpr Milliseconds kHardToReleaseLitTime{700};

struct TremorEvidence {
  std::vector<Duration> intendedHolds;
  // The other presses of the record: the ones the filter is there to reject.
  std::vector<Duration> tapHolds;
  // What each position stands for on this machine (index 0 for position 1), once measured.
  std::array<std::optional<Milliseconds>, kBarPositions> positionTimes{};
};

struct TremorSuggestion {
  enum class Verdict {
    TooFewPresses,
    PositionTimesUnknown,
    NotNeeded,         // the taps are too few, or none is shorter than a kept position
    IntendedTooShort,  // even position 1 would reject more than the share allowed
    Position,
  };
  Verdict verdict = Verdict::TooFewPresses;
  std::size_t morePressesNeeded = 0;
  int position = 0;
  Milliseconds positionTime{};
  std::size_t intended = 0;
  std::size_t intendedKept = 0;
  std::size_t taps = 0;
  std::size_t tapsRejected = 0;
};

// The position that keeps at least kShareToKeep of the intended presses and rejects the
// most taps; of equals, the lowest, which delays each press least.
TremorSuggestion suggestTremorFilter(const TremorEvidence& evidence);

struct WaitSuggestion {
  enum class Verdict {
    TooFewTimes,
    NotNeeded,  // let go within the mode's lit time
    Position,
    BeyondLongest,  // position 11 is proposed, and still covers less than the share
  };
  Verdict verdict = Verdict::TooFewTimes;
  std::size_t moreTimesNeeded = 0;
  int position = 0;
  std::size_t times = 0;
  // The let-go time that kShareToKeep of the times do not exceed.
  Milliseconds covered{};
};

// The shortest wait that covers kShareToKeep of the let-go times.
WaitSuggestion suggestHardToRelease(std::span<const Duration> letGoTimes);

struct ReactionSuggestion {
  enum class Reason {
    TremorNeedsPress,  // the tremor filter works only with press reaction
    SlowToLetGo,       // the wait is proposed: letting go is the harder action
    ReleaseFaster,
    PressFaster,
    NoComparison,  // the press and release tests have not both been run
  };
  engine::ReactionSettings::Reaction reaction = engine::ReactionSettings::Reaction::OnPress;
  Reason reason = Reason::NoComparison;
  std::optional<Milliseconds> pressMedian;
  std::optional<Milliseconds> releaseMedian;
};

// From the two filters' proposals and the median answers of the press and release tests.
ReactionSuggestion suggestReaction(const TremorSuggestion& tremor, const WaitSuggestion& wait,
                                   std::optional<Milliseconds> pressMedian,
                                   std::optional<Milliseconds> releaseMedian);

struct Suggestion {
  TremorSuggestion tremor;
  WaitSuggestion wait;
  ReactionSuggestion reaction;

  // Whether anything is proposed at all; too little evidence everywhere proposes nothing.
  bool proposesAnything() const;
  // The settings in force with what is proposed put in, consistent as the main window's
  // options keep them: the two filters exclude each other, release reaction takes neither.
  // What too little evidence leaves open stays as it is; event mode is never touched.
  engine::ReactionSettings appliedTo(engine::ReactionSettings current) const;
};

Suggestion suggestSettings(const TremorEvidence& tremor, std::span<const Duration> letGoTimes,
                           std::optional<Milliseconds> pressMedian,
                           std::optional<Milliseconds> releaseMedian);

}  // namespace record
