/*
 * Turns a record's presses into the text of a CSV file. pressesAsCsv starts with the byte order
 * mark and a header row, then walks the ring's two spans so that rows come oldest first, and
 * pressRow makes each press one row through the formatting helpers. Times count from recordStart
 * in seconds, durations are in milliseconds, and a value not known yet is an empty cell.
 * switchesText and outcomeText are also offered on their own.
 */
#include "record/press_csv.h"

#include <cstdio>

#include "platform/csv_row.h"
#include "platform/input_injector.h"
#include "platform/switch_count.h"

namespace record {

namespace {

// A double in fixed notation, rounded to the given places: number(12.3456, 3) gives "12.346".
std::string number(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// To the microsecond, the resolution of the device's times.
std::string seconds(Duration d) { return number(std::chrono::duration<double>(d).count(), 6); }

// An empty cell when there is no duration, as for a press still held or a first press of its
// switch; 1234567 ns gives "1.235".
std::string milliseconds(const std::optional<Duration>& d) {
  return d ? number(Milliseconds(*d).count(), 3) : std::string();
}

std::string timingText(Timing timing) {
  return timing == Timing::Device ? "コントローラーの時刻" : "読んだ時刻";
}

std::string yesNo(bool on) { return on ? "あり" : "なし"; }

// None, and any value outside the listed ones, falls through to the same text.
std::string reactionText(engine::ReactionSettings::Reaction reaction) {
  switch (reaction) {
    case engine::ReactionSettings::Reaction::OnPress:
      return "押して反応";
    case engine::ReactionSettings::Reaction::OnRelease:
      return "放して反応";
    case engine::ReactionSettings::Reaction::None:
      break;
  }
  return "なし";
}

// An empty cell when event mode is off. The four keys listed have names; any other key is written
// as its number.
std::string eventText(const engine::ReactionSettings& s) {
  if (!s.eventMode) return "";
  switch (s.eventKey) {
    case platform::VK_TAB:
      return "TAB";
    case platform::VK_RETURN:
      return "ENTER";
    case platform::VK_SPACE:
      return "SPACE";
    case platform::VK_LBUTTON:
      return "左クリック";
    default:
      return std::to_string(s.eventKey);
  }
}

// The cells follow the header's order. The up time, held time and interval stay empty until known.
std::string pressRow(const Press& p, Timestamp recordStart) {
  const engine::ReactionSettings& s = p.settings;
  return platform::csvRow(
      {std::to_string(p.number), switchesText(p.switches), seconds(p.down - recordStart),
       p.up ? seconds(*p.up - recordStart) : "", milliseconds(p.held()),
       milliseconds(p.sincePrevious), outcomeText(p.outcome()), reactionText(s.reaction),
       yesNo(s.tremorFilter), std::to_string(s.tremorPosition), yesNo(s.hardToRelease),
       std::to_string(s.hardToReleasePosition), eventText(s), timingText(p.timing)});
}

}  // namespace

// Bits are tested from switch 1 upward, so 0b101 gives "1+3". Bits at or above kSwitchCount are
// skipped, and zero gives an empty string.
std::string switchesText(std::int32_t switches) {
  std::string text;
  for (int n = 0; n < platform::kSwitchCount; ++n) {
    if (!(switches & (1 << n))) continue;
    if (!text.empty()) text += '+';
    text += std::to_string(n + 1);
  }
  return text;
}

std::string outcomeText(Outcome outcome) {
  switch (outcome) {
    case Outcome::EventSent:
      return "イベント送信";
    case Outcome::Lit:
      return "点灯";
    case Outcome::TapRejected:
      return "短すぎ";
    case Outcome::HardToReleaseHeld:
      return "放しにくい待ち";
    case Outcome::Missed:
      return "見逃し";
    case Outcome::NotLit:
      break;
  }
  return "反応なし";
}

std::string pressesAsCsv(const PressRing& presses, Timestamp recordStart) {
  std::string csv(platform::kCsvByteOrderMark);
  csv += platform::csvRow({"番号", "スイッチ", "押した時刻(秒)", "放した時刻(秒)",
                           "押していた時間(ミリ秒)", "前の押しからの間隔(ミリ秒)", "結果", "反応",
                           "手ぶれ対策", "手ぶれ対策の位置", "スイッチが放しにくい",
                           "放しにくいの位置", "イベント", "時刻"});
  // The part after oldest_ comes first, so order holds after the ring has wrapped. The first row
  // then keeps its record number and may not be 1.
  for (const std::span<const Press> part : presses.inOrder())
    for (const Press& p : part) csv += pressRow(p, recordStart);
  return csv;
}

}  // namespace record
