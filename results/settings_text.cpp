/*
 * Turns a kept test's optional reaction settings and prompts into the main window's Japanese
 * wording. Settings come out as one "name: value" line each, prompts as one joined list, and a
 * missing optional gives the not-recorded text for either.
 */
#include "results/settings_text.h"

#include <QStringList>

#include "platform/event_keys.h"

using namespace Qt::Literals::StringLiterals;

namespace results {

namespace {

// The position appears only when the option is on: onOrOff(true, 3) puts 3 into the "on" text,
// while onOrOff(false, 3) ignores it.
QString onOrOff(bool on, int position) { return on ? u"あり（%1 段）"_s.arg(position) : u"なし"_s; }

// A key found in the platform's event-key list shows its caption; any other key falls back to its
// number, so virtual key 65 missing from the list reads "65".
QString eventName(std::uint8_t virtualKey) {
  for (const platform::EventKey& key : platform::kEventKeys)
    if (key.virtualKey == virtualKey)
      return QString::fromUtf16(key.caption.data(), key.caption.size());
  return QString::number(virtualKey);
}

}  // namespace

QString settingsText(const std::optional<engine::ReactionSettings>& settings) {
  if (!settings) return u"記録なし"_s;
  const engine::ReactionSettings& s = *settings;
  return QStringList{
      u"反応: "_s + reactionName(s.reaction),
      u"手ぶれ対策: "_s + onOrOff(s.tremorFilter, s.tremorPosition),
      u"スイッチが放しにくい: "_s + onOrOff(s.hardToRelease, s.hardToReleasePosition),
      u"反応時のイベント: "_s + (s.eventMode ? eventName(s.eventKey) : u"なし"_s),
  }
      .join(u'\n');
}

QString promptsText(const std::optional<Prompts>& prompts) {
  if (!prompts) return u"記録なし"_s;
  QStringList given;
  if (prompts->aqua) given << u"画面の水色"_s;
  if (prompts->sound) given << u"音"_s;
  // With neither prompt given the list is empty, so the "none" word stands in rather than an empty
  // string.
  return given.isEmpty() ? u"なし"_s : given.join(u"、"_s);
}

}  // namespace results
