/*
 * Maps the session enums to the names the window shows and to the fixed keys the database stores,
 * and checks a session's figures against their ranges before it is kept or after it is read. Each
 * key table pairs an enumerator with its key, and keyOf and valueOf search such a table in both
 * directions.
 */
#include "results/session.h"

#include <array>
#include <utility>

#include "platform/switch_count.h"

using namespace Qt::Literals::StringLiterals;

namespace results {

namespace {

constexpr std::array kTestKeys{
    std::pair{Test::Activation, u"activation"},
    std::pair{Test::Release, u"release"},
    std::pair{Test::Repetition, u"repetition"},
};

constexpr std::array kOutcomeKeys{
    std::pair{Outcome::Timed, u"timed"},
    std::pair{Outcome::Miss, u"miss"},
    std::pair{Outcome::Anticipation, u"anticipation"},
};

using Reaction = engine::ReactionSettings::Reaction;

constexpr std::array kReactionKeys{
    std::pair{Reaction::OnPress, u"press"},
    std::pair{Reaction::OnRelease, u"release"},
    std::pair{Reaction::None, u"none"},
};

// Linear search of the table; a value missing from it gives an empty string.
template <typename Enum, typename Table>
QString keyOf(Enum value, const Table& table) {
  for (const auto& [v, key] : table)
    if (v == value) return QString::fromUtf16(key);
  return {};
}

// Compares the key with each entry's text; on no match it returns false and leaves `value` as it
// was.
template <typename Enum, typename Table>
bool valueOf(const QString& key, Enum& value, const Table& table) {
  for (const auto& [v, k] : table) {
    if (key == QStringView(k)) {
      value = v;
      return true;
    }
  }
  return false;
}

}  // namespace

QString testName(Test test) {
  switch (test) {
    case Test::Activation:
      return u"反応テスト"_s;
    case Test::Release:
      return u"放すテスト"_s;
    case Test::Repetition:
      return u"連打テスト"_s;
  }
  // Reached only for a value outside the enumerators, such as one cast from an integer.
  return {};
}

QString outcomeName(Outcome outcome) {
  switch (outcome) {
    case Outcome::Timed:
      return u"計測"_s;
    case Outcome::Miss:
      return u"ミス"_s;
    case Outcome::Anticipation:
      return u"フライング"_s;
  }
  return {};
}

bool withinRange(const Session& session) {
  if (session.switchNumber < 1 || session.switchNumber > platform::kSwitchCount) return false;
  if (session.limitMs <= 0 || session.limitMs > kLongestLimitMs) return false;
  // Only a repetition's timed presses must rise. With presses at 100, 250 and 240 ms, 240 < 250
  // fails, while misses and anticipations between them are checked only against 0 and the limit.
  std::int64_t lastPress = 0;
  for (const Trial& t : session.trials) {
    if (t.ms < 0 || t.ms > session.limitMs) return false;
    if (session.test != Test::Repetition || t.outcome != Outcome::Timed) continue;
    if (t.ms < lastPress) return false;
    lastPress = t.ms;
  }
  return true;
}

QString testKey(Test test) { return keyOf(test, kTestKeys); }
bool testFromKey(const QString& key, Test& test) { return valueOf(key, test, kTestKeys); }
QString outcomeKey(Outcome outcome) { return keyOf(outcome, kOutcomeKeys); }
bool outcomeFromKey(const QString& key, Outcome& outcome) {
  return valueOf(key, outcome, kOutcomeKeys);
}

QString reactionName(Reaction reaction) {
  switch (reaction) {
    case Reaction::OnPress:
      return u"押して反応"_s;
    case Reaction::OnRelease:
      return u"放して反応"_s;
    case Reaction::None:
      return u"なし"_s;
  }
  return {};
}

QString reactionKey(Reaction reaction) { return keyOf(reaction, kReactionKeys); }
bool reactionFromKey(const QString& key, Reaction& reaction) {
  return valueOf(key, reaction, kReactionKeys);
}

}  // namespace results
