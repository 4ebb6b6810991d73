// Event mode: Execute hands every reaction to the focused program as a key press or
// click and gets the tester out of the way; the window's next exposure ends it.

#include "mainwindow/PochiponSwMain.h"
#include "ui/application.h"

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr std::uint8_t kVkLButton = 1;
constexpr std::uint8_t kVkTab = 9;
constexpr std::uint8_t kVkReturn = 13;
constexpr std::uint8_t kVkSpace = 32;

}  // namespace

void TKoroSwitch::Event_TabClick() { SwitchState.EventKey = kVkTab; }
void TKoroSwitch::Event_EnterClick() { SwitchState.EventKey = kVkReturn; }
void TKoroSwitch::Event_SpaceClick() { SwitchState.EventKey = kVkSpace; }
void TKoroSwitch::Event_LClickClick() { SwitchState.EventKey = kVkLButton; }

void TKoroSwitch::JikkouBtnClick() {
  if (!Event_Tab.checked() && !Event_Enter.checked() && !Event_Space.checked() &&
      !Event_LClick.checked()) {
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
