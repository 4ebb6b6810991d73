#pragma once

// One finished switch performance test as it is kept: who, when, which switch with what
// settings, and every trial.

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/switch_observer.h"

namespace results {

enum class Test {
  Activation,  // prompt to press
  Release,     // prompt to let-go of a held switch
  Repetition,  // presses after a start prompt, for a fixed time
};

enum class Outcome {
  Timed,         // the user answered the prompt
  Miss,          // no answer within the limit
  Anticipation,  // an answer before the prompt; the trial was run again
};

struct Trial {
  Outcome outcome = Outcome::Timed;
  // Timed: from the prompt to the answer (for repetition: from the start prompt to this
  // press). Miss: the limit. Anticipation: from the start of the wait to the early answer.
  std::int64_t ms = 0;
  bool operator==(const Trial&) const = default;
};

// Which prompts a test gave.
struct Prompts {
  bool aqua = true;   // the prompt area in aqua
  bool sound = true;  // the reaction sound
  bool operator==(const Prompts&) const = default;
};

struct Session {
  std::int64_t id = 0;  // given by the store
  QString user;
  QDateTime started;
  int switchNumber = 1;
  QString pictureFile;  // the switch's picture, file name only
  // The tester's settings in force; none for a test an earlier version kept in words
  // that could not be read back.
  std::optional<engine::ReactionSettings> settings;
  std::optional<Prompts> prompts;  // none for a test kept before prompts were
  Test test = Test::Activation;
  int trialsAsked = 10;  // activation and release; none for repetition
  // Activation and release: the time after which no answer is a miss. Repetition: the
  // length of the run.
  std::int64_t limitMs = 10000;
  std::vector<Trial> trials;
  bool operator==(const Session&) const = default;
};

// The longest answer limit or run a kept test may have. A file's figures beyond it, or
// below zero, are a damaged file's: they would overflow the arithmetic of the figures.
inline constexpr std::int64_t kLongestLimitMs = 3'600'000;

// Whether every figure lies in its range: a switch the tester has, a limit of up to
// kLongestLimitMs, each trial's time from 0 to the limit, and a repetition's presses in
// the order they came.
bool withinRange(const Session& session);

// The test's name as the window shows it: 反応テスト, 放すテスト, 連打テスト.
QString testName(Test test);
// The outcome as the window shows it: 計測, ミス, フライング.
QString outcomeName(Outcome outcome);
// The names the database keeps, stable whatever the window calls them.
QString testKey(Test test);
bool testFromKey(const QString& key, Test& test);
QString outcomeKey(Outcome outcome);
bool outcomeFromKey(const QString& key, Outcome& outcome);
// The reaction as the main window names it (押して反応, 放して反応, なし), and as the
// database keeps it.
QString reactionName(engine::ReactionSettings::Reaction reaction);
QString reactionKey(engine::ReactionSettings::Reaction reaction);
bool reactionFromKey(const QString& key, engine::ReactionSettings::Reaction& reaction);

}  // namespace results
