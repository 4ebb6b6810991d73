// The window's own start-up and close steps and the height rule of the switch count.

#include "mainwindow/PochiponSwMain.h"
#include "mainwindow/switch_count.h"

void TKoroSwitch::FormCreate() {
  Timer1.setInterval(engine::kPollIntervalMs);
  SwitchState.TremorFilterOn = false;
  LoadSettings();
  if (EventSelect.checked()) setHeight(mainwindow::kEventOptionHeight);
}

void TKoroSwitch::FormClose() { SaveSettings(); }

void TKoroSwitch::SW_KazuChange() { setHeight(mainwindow::heightForSwitchCount(SW_Kazu.text())); }
