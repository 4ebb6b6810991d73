// Event mode: Execute hands every reaction to the focused program as a key press or
// click and gets the tester out of the way; the window's next exposure ends it.

#include "mainwindow/PochiponSwMain.h"

#include <algorithm>

#include "ui/application.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// A Wayland desktop takes the keys and clicks only through the kernel's virtual input
// device, which the shipped udev rule opens to the user at the seat.
QString noVirtualDeviceAccessMessage() {
  return u"仮想入力デバイス（/dev/uinput）を使う権限がありません。\n\n"
         u"キー入力やクリックを送るには、このプログラムのパッケージを入れるか、"
         u"udev ルール 70-pochiponsw-uinput.rules を /etc/udev/rules.d/ に置いて、"
         u"コンピューターを再起動してください。"_s;
}

}  // namespace

void TKoroSwitch::EventButtonClick(std::uint8_t virtualKey) { SwitchState.EventKey = virtualKey; }

void TKoroSwitch::JikkouBtnClick() {
  const auto events = eventButtons();
  if (std::none_of(events.begin(), events.end(), [](ui::RadioButton* b) { return b->checked(); })) {
    ui::app().showMessage(u"機能を割り当ててください。"_s);
    return;
  }
  // Where nothing can take the synthetic input the events would go nowhere, and a
  // minimised tester would look as if it worked.
  switch (services_.injector.begin()) {
    case platform::Readiness::Ready:
      break;
    case platform::Readiness::NoSyntheticInput:
      ui::app().showMessage(
          u"このデスクトップではキー入力やクリックを他のプログラムに送ることができません。"_s);
      return;
    case platform::Readiness::NoVirtualDeviceAccess:
      ui::app().showMessage(noVirtualDeviceAccessMessage());
      return;
  }
  SwitchState.EventMode = true;
  SoundChkBox.setChecked(true);
  minimize();
}

void TKoroSwitch::FormPaint() {
  services_.injector.end();
  SwitchState.EventMode = false;
  SoundChkBox.setChecked(false);
}
