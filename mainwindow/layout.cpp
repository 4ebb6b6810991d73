// Positions, sizes and fonts of the main window and its controls, as designed.

#include "mainwindow/PochiponSwMain.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Size of the client area, excluding the window frame.
constexpr int kClientWidth = 846;
constexpr int kClientHeight = 451;

// Panel n goes to column n % 4 and row n / 4. For example, n = 5 lands at left 219, top 304, and n
// = 3 at left 640, top 152.
constexpr int kPanelLefts[] = {8, 219, 429, 640};
constexpr int kPanelTops[] = {152, 304};

}  // namespace

void TKoroSwitch::placeControls() {
  // The client size is set before centring, and every control below is placed at a fixed pixel
  // position.
  setClientSize(kClientWidth, kClientHeight);
  centerOnDesktop();

  Label1.setBounds(712, 72, 107, 16);
  Label1.setFont(-16, true);
  Label6.setBounds(760, 0, 54, 15);
  Label6.setFont(-15, true);
  Label4.setBounds(723, 88, 84, 16);
  Label4.setFont(-16, true);
  Image9.setBounds(16, 8, 169, 25);
  // Image9 keeps its picture's own size rather than filling its bounds.
  Image9.setStretch(false);

  Panel13.setBounds(8, 112, 497, 33);
  JikkouBtn.setBounds(416, 0, 65, 33);
  JikkouBtn.setFont(-16, true);

  GroupBox1.setBounds(8, 32, 177, 73);
  GroupBox1.setFont(-19, true);
  OshiteHannouRadioButton.setBounds(16, 24, 129, 17);
  HanasiteHannouRadioButton.setBounds(16, 48, 121, 17);

  GroupBox3.setBounds(200, 8, 241, 97);
  Label3.setBounds(8, 32, 208, 16);
  Label3.setFont(-16, false);
  GroupBox2.setBounds(440, 8, 241, 97);
  Label2.setBounds(8, 32, 222, 16);
  Label2.setFont(-16, false);

  for (int n = 0; n < engine::kSwitchCount; ++n) {
    ui::Panel& panel = *panels()[n];
    // Every switch panel is 200 by 140; only its picture's size differs.
    panel.setBounds(kPanelLefts[n % 4], kPanelTops[n / 4], 200, 140);
    panel.setFont(-16, true);
    // The first panel's picture is a little larger, 183 by 121+2, than the 177 by 121 of the
    // others.
    if (n == 0)
      images()[n]->setBounds(8, 8, 183, 123);
    else
      images()[n]->setBounds(8, 8, 177, 121);
  }

  HanasenaiChkBox.setBounds(456, 8, 209, 17);
  HanasenaiChkBox.setFont(-19, true);
  TebureChkBox.setBounds(216, 8, 193, 17);
  TebureChkBox.setFont(-19, true);
  HanasenaiBar.setBounds(448, 64, 217, 25);
  TebureBar.setBounds(208, 64, 217, 25);

  // Both buttons start 25 high: FormMouseMove restores this height after Button4MouseMove raises
  // Button4 to 50.
  Button1.setBounds(696, 24, 57, 25);
  Button1.setFont(-19, true);
  Button4.setBounds(768, 24, 41, 25);
  Button4.setFont(-19, true);

  EventSelect.setBounds(16, 120, 145, 17);
  EventSelect.setFont(-16, true);
  Event_Tab.setBounds(160, 120, 49, 17);
  Event_Enter.setBounds(216, 120, 57, 17);
  Event_Space.setBounds(280, 120, 57, 17);
  Event_LClick.setBounds(344, 120, 73, 17);
  SoundChkBox.setBounds(512, 120, 153, 17);
  SoundChkBox.setFont(-16, true);

  Panel15.setBounds(688, 112, 145, 33);
  Label7.setBounds(16, 8, 76, 16);
  Label7.setFont(-16, true);
  // SW_Kazu holds the switch-count text that SW_KazuChange reads to pick the window height.
  SW_Kazu.setBounds(98, 0, 49, 27);
  SW_Kazu.setFont(-19, true);
}
