/*
 * Reads a main window's option controls, timers and engine flags into an OptionState, and prints
 * one so a failed comparison shows every field. optionStateOf takes each field straight from a
 * widget, timer or SwitchState at the moment it is called, so the result can be compared with ==
 * against the defaults or an edited copy of them. The checked event radio buttons are joined into
 * one string instead of picked, so a load that leaves several checked shows up as a mismatch.
 * operator<< labels each field in the order they are declared.
 */
#include "tests/settings/option_state.h"

#include "mainwindow/PochiponSwMain.h"

OptionState optionStateOf(const TKoroSwitch& w) {
  std::string chosen;
  // The fixed order TAB, ENTER, SPACE, LClick decides how several checked buttons read: TAB and
  // SPACE both checked gives "TAB+SPACE".
  const std::pair<const ui::RadioButton*, const char*> events[] = {{&w.Event_Tab, "TAB"},
                                                                   {&w.Event_Enter, "ENTER"},
                                                                   {&w.Event_Space, "SPACE"},
                                                                   {&w.Event_LClick, "LClick"}};
  for (const auto& [button, name] : events) {
    if (!button->checked()) continue;
    // The '+' goes only between names, never before the first.
    if (!chosen.empty()) chosen += '+';
    chosen += name;
  }
  return OptionState{
      .press = w.OshiteHannouRadioButton.checked(),
      .release = w.HanasiteHannouRadioButton.checked(),
      .tremor = w.TebureChkBox.checked(),
      .tremorBoxEnabled = w.TebureChkBox.enabled(),
      .tremorPosition = w.TebureBar.position(),
      .tremorBarEnabled = w.TebureBar.enabled(),
      .tremorFilterOn = w.SwitchState.TremorFilterOn,
      .hardToRelease = w.HanasenaiChkBox.checked(),
      .hardToReleaseBoxEnabled = w.HanasenaiChkBox.enabled(),
      .hardToReleasePosition = w.HanasenaiBar.position(),
      .hardToReleaseBarEnabled = w.HanasenaiBar.enabled(),
      .timer1On = w.Timer1.enabled(),
      .timer1Ms = w.Timer1.interval(),
      .timer2On = w.Timer2.enabled(),
      .eventOption = w.EventSelect.checked(),
      .eventChosen = chosen.empty() ? "none" : chosen,
      .eventKey = w.SwitchState.EventKey,
      .sound = w.SoundChkBox.checked(),
      .switchCount = w.SW_Kazu.text().toStdString(),
      .height = w.height(),
  };
}

// No boolalpha is set, so each flag prints as 1 or 0; Timer1 prints as "on 10" or "off 10", its
// interval after its state.
std::ostream& operator<<(std::ostream& out, const OptionState& s) {
  return out << "{press " << s.press << ", release " << s.release << ", tremor " << s.tremor
             << " (box enabled " << s.tremorBoxEnabled << ", position " << s.tremorPosition
             << ", bar enabled " << s.tremorBarEnabled << ", TremorFilterOn " << s.tremorFilterOn
             << "), hard-to-release " << s.hardToRelease << " (box enabled "
             << s.hardToReleaseBoxEnabled << ", position " << s.hardToReleasePosition
             << ", bar enabled " << s.hardToReleaseBarEnabled << "), Timer1 "
             << (s.timer1On ? "on " : "off ") << s.timer1Ms << ", Timer2 "
             << (s.timer2On ? "on" : "off") << ", event option " << s.eventOption << " chosen "
             << s.eventChosen << " EventKey " << s.eventKey << ", sound " << s.sound << ", count \""
             << s.switchCount << "\", height " << s.height << "}";
}
