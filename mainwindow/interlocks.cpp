// The option controls keep each other consistent and carry each change over to the
// engine's timers and flags. Setting a box or radio button here runs its own handler.

#include "mainwindow/PochiponSwMain.h"
#include "mainwindow/switch_count.h"

void TKoroSwitch::OshiteHannouRadioButtonClick() {
  Timer1.setEnabled(false);
  Timer1.setInterval(engine::kPollIntervalMs);
  Timer1.setEnabled(true);
  TebureChkBox.setEnabled(true);
  HanasenaiChkBox.setEnabled(true);
  Label2.setEnabled(true);
  Label3.setEnabled(true);
}

void TKoroSwitch::HanasiteHannouRadioButtonClick() {
  Timer1.setEnabled(false);
  Timer1.setInterval(engine::kPollIntervalMs);
  Timer1.setEnabled(true);
  TebureChkBox.setChecked(false);
  HanasenaiChkBox.setChecked(false);
  TebureChkBox.setEnabled(false);
  HanasenaiChkBox.setEnabled(false);
  Label2.setEnabled(false);
  Label3.setEnabled(false);
}

void TKoroSwitch::TebureChkBoxClick() {
  if (TebureChkBox.checked()) {
    TebureBar.setEnabled(true);
    SwitchState.TremorFilterOn = true;
    Timer1.setInterval(TebureBar.position() * engine::kPollIntervalMs);
    HanasenaiChkBox.setChecked(false);
    OshiteHannouRadioButton.setChecked(true);
  } else {
    TebureBar.setEnabled(false);
    SwitchState.TremorFilterOn = false;
    Timer1.setInterval(engine::kPollIntervalMs);
  }
}

void TKoroSwitch::HanasenaiChkBoxClick() {
  if (HanasenaiChkBox.checked()) {
    HanasenaiBar.setEnabled(true);
    Timer1.setEnabled(false);
    Timer2.setEnabled(true);
    TebureChkBox.setChecked(false);
    OshiteHannouRadioButton.setChecked(true);
  } else {
    // Timer1 keeps the interval the hard-to-release cycle gave it last.
    HanasenaiBar.setEnabled(false);
    SwitchState.HoldPhase = false;
    Timer2.setEnabled(false);
    Timer1.setEnabled(true);
  }
}

void TKoroSwitch::TebureBarChange() {
  Timer1.setInterval(TebureBar.position() * engine::kPollIntervalMs);
}

// The hard-to-release cycle reads the bar's position when it needs it.
void TKoroSwitch::HanasenaiBarChange() {}

void TKoroSwitch::EventSelectClick() {
  const bool on = EventSelect.checked();
  if (on)
    setHeight(mainwindow::kEventOptionHeight);
  else
    SW_KazuChange();
  for (ui::RadioButton* event : eventButtons()) event->setEnabled(on);
  JikkouBtn.setEnabled(on);
  SW_Kazu.setEnabled(!on);
}

// The switch count picks the window height: one row of panels or both.
void TKoroSwitch::SW_KazuChange() { setHeight(mainwindow::heightForSwitchCount(SW_Kazu.text())); }
