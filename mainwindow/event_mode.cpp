// Event mode: Execute hands every reaction to the focused program as a key press or
// click and gets the tester out of the way; the window's next exposure ends it.

#include "mainwindow/PochiponSwMain.h"

#include <algorithm>

#include "ui/application.h"

using namespace Qt::Literals::StringLiterals;

void TKoroSwitch::Event_TabClick() { SwitchState.EventKey = platform::VK_TAB; }
void TKoroSwitch::Event_EnterClick() { SwitchState.EventKey = platform::VK_RETURN; }
void TKoroSwitch::Event_SpaceClick() { SwitchState.EventKey = platform::VK_SPACE; }
void TKoroSwitch::Event_LClickClick() { SwitchState.EventKey = platform::VK_LBUTTON; }

void TKoroSwitch::JikkouBtnClick() {
  const auto events = eventButtons();
  if (std::none_of(events.begin(), events.end(), [](ui::RadioButton* b) { return b->checked(); })) {
    ui::app().showMessage(u"機能を割り当ててください。"_s);
    return;
  }
  // Without an X display that takes synthetic input the events would go nowhere, and a
  // minimised tester would look as if it worked.
  if (!services_.injector.available()) {
    ui::app().showMessage(
        u"このデスクトップではキー入力やクリックを他のプログラムに送ることができません。"_s);
    return;
  }
  SwitchState.EventMode = true;
  SoundChkBox.setChecked(true);
  minimize();
}

void TKoroSwitch::FormPaint() {
  SwitchState.EventMode = false;
  SoundChkBox.setChecked(false);
}
