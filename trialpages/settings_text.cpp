/*
 * Renders the reaction settings as four lines of label and value joined by newlines: the reaction
 * mode, the two filter settings with their step when on, and the event sent on reaction.
 */
#include "trialpages/settings_text.h"

#include <QStringList>

#include "platform/input_injector.h"

using namespace Qt::Literals::StringLiterals;

namespace trialpages {

namespace {

// With on true and position 3 this reads as on followed by "3" and the unit; when off, position is
// ignored.
QString onOrOff(bool on, int position, const QString& unit) {
  return on ? u"あり（%1 %2）"_s.arg(position).arg(unit) : u"なし"_s;
}

// The four known codes get display names; any other code is shown as its number.
QString eventName(std::uint8_t key) {
  switch (key) {
    case platform::VK_TAB:
      return u"TAB"_s;
    case platform::VK_RETURN:
      return u"ENTER"_s;
    case platform::VK_SPACE:
      return u"SPACE"_s;
    case platform::VK_LBUTTON:
      return u"左クリック"_s;
    default:
      return QString::number(key);
  }
}

}  // namespace

QString settingsText(const engine::ReactionSettings& s) {
  using Reaction = engine::ReactionSettings::Reaction;
  // Any reaction other than press or release shows as none.
  const QString reaction = s.reaction == Reaction::OnPress     ? u"押して反応"_s
                           : s.reaction == Reaction::OnRelease ? u"放して反応"_s
                                                               : u"なし"_s;
  return QStringList{
      u"反応: "_s + reaction,
      u"手ぶれ対策: "_s + onOrOff(s.tremorFilter, s.tremorPosition, u"段"_s),
      u"スイッチが放しにくい: "_s + onOrOff(s.hardToRelease, s.hardToReleasePosition, u"段"_s),
      u"反応時のイベント: "_s + (s.eventMode ? eventName(s.eventKey) : u"なし"_s),
  }
      .join(u'\n');
}

}  // namespace trialpages
