/*
 * Each function switches on a verdict or reason and fills a fixed sentence with the proposal's
 * counts and times. Shares appear as whole percentages, filter times in seconds and test medians
 * in milliseconds.
 */
#include "record/suggestion_text.h"

#include <cstdio>

namespace record {

namespace {

// The values go through C varargs, so each must match its conversion: %zu for counts, %d for int,
// %f for double. For this reason the helpers below turn Milliseconds into plain numbers.
template <typename... Values>
std::string format(const char* pattern, Values... values) {
  char text[512];
  std::snprintf(text, sizeof text, pattern, values...);
  return text;
}

// 700 ms gives 0.7.
double seconds(Milliseconds ms) { return ms.count() / 1000; }
double ms(Milliseconds ms) { return ms.count(); }
// Rounded half up to a whole percent: 0.95 gives 95, 0.05 gives 5.
int percent(double share) { return static_cast<int>(share * 100 + 0.5); }

}  // namespace

std::string tremorSuggestionText(const TremorSuggestion& t) {
  using V = TremorSuggestion::Verdict;
  switch (t.verdict) {
    case V::TooFewPresses:
      return format("手ぶれ対策: 意図した押しが %zu 回では提案できません。あと %zu 回必要です。",
                    t.intended, t.morePressesNeeded);
    case V::PositionTimesUnknown:
      return "手ぶれ対策: 各位置の時間がまだ測れていません。手ぶれ対策をオンにしてスイッチを"
             "押し続けると、この機械で測ります。";
    case V::NotNeeded:
      // NotNeeded has two causes. Only too few rejected taps quotes counts; having no taps at all
      // gets its own sentence.
      if (t.taps == 0) return "手ぶれ対策: 不要です。意図した押しのほかに短い押しはありません。";
      return format(
          "手ぶれ対策: 不要です。どの位置でも、短い押し %zu 回のうち除けるのは %zu 回だけです"
          "（意図した押し %zu 回の %d %% 未満）。",
          t.taps, t.tapsRejected, t.intended, percent(kTapsWorthFiltering));
    case V::IntendedTooShort:
      return format(
          "手ぶれ対策: 使えません。位置 1 でも、意図した押しの %d %% を残せません"
          "（意図した押しが短すぎます）。",
          percent(kShareToKeep));
    case V::Position:
      return format(
          "手ぶれ対策: 位置 %d ≈ %.2f 秒。意図した押し %zu 回のうち %zu 回を残し、"
          "短い押し %zu 回のうち %zu 回を除きます。",
          t.position, seconds(t.positionTime), t.intended, t.intendedKept, t.taps, t.tapsRejected);
  }
  // Reached only for a value outside the enumerators, which gives an empty string.
  return {};
}

std::string waitSuggestionText(const WaitSuggestion& w, const TremorSuggestion& tremor) {
  using V = WaitSuggestion::Verdict;
  std::string text;
  // TooFewTimes and NotNeeded return at once, so the tremor note below follows only a proposed
  // wait position.
  switch (w.verdict) {
    case V::TooFewTimes:
      return format(
          "スイッチが放しにくい: 放すまでの時間が %zu 回分では提案できません。あと %zu 回"
          "必要です。",
          w.times, w.moreTimesNeeded);
    case V::NotNeeded:
      return format(
          "スイッチが放しにくい: 不要です。%d %% を %.2f 秒以内に放しています（点灯は %.1f "
          "秒）。",
          percent(kShareToKeep), seconds(w.covered), seconds(kHardToReleaseLitTime));
    case V::Position:
      // The position fills both the position and the seconds to wait.
      text =
          format("スイッチが放しにくい: 位置 %d（%d 秒待つ）。%d %% を %.2f 秒以内に放しています。",
                 w.position, w.position, percent(kShareToKeep), seconds(w.covered));
      break;
    case V::BeyondLongest:
      text = format(
          "スイッチが放しにくい: 位置 %d（%d 秒待つ）でも足りません。%d %% を放すまでに %.2f "
          "秒かかっています。",
          w.position, w.position, percent(kShareToKeep), seconds(w.covered));
      break;
  }
  // This matches appliedTo, where a proposed tremor filter leaves the wait off.
  if (tremor.verdict == TremorSuggestion::Verdict::Position)
    text += "手ぶれ対策と一緒には使えないため、手ぶれ対策を選びます。";
  return text;
}

std::string reactionSuggestionText(const ReactionSuggestion& r) {
  using R = ReactionSuggestion::Reason;
  switch (r.reason) {
    case R::TremorNeedsPress:
      return "押して反応: 手ぶれ対策は押して反応でしか使えないためです。";
    case R::SlowToLetGo:
      return "押して反応: 放すまでに時間がかかるので、押したときに反応させるほうが早く確実です。";
    case R::ReleaseFaster:
      // Both medians are read here. suggestReaction gives this reason, and PressFaster, only when
      // both exist.
      return format(
          "放して反応: 放すテストの中央値 %.0f ms が、反応テストの中央値 %.0f ms より"
          "速いためです。",
          ms(*r.releaseMedian), ms(*r.pressMedian));
    case R::PressFaster:
      return format(
          "押して反応: 反応テストの中央値 %.0f ms が、放すテストの中央値 %.0f ms より"
          "速いか同じためです。",
          ms(*r.pressMedian), ms(*r.releaseMedian));
    case R::NoComparison:
      return "反応: 反応テストと放すテストを両方行うと、押して反応か放して反応かを提案します。";
  }
  return {};
}

}  // namespace record
