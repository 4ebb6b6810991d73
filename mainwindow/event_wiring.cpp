// Which handler runs for which event of the main window and its controls, and the
// handlers of the switch pictures, which hand on to the pictures and the notes.

#include "mainwindow/PochiponSwMain.h"

using namespace Qt::Literals::StringLiterals;

// The window's own events, the labels, the option controls, the event-key buttons, the switch
// pictures and both timers all get their handlers here. Each lambda captures this, so the window
// must outlive its controls' events.
void TKoroSwitch::wireEvents() {
  // ShowRecord may be unset; F2 then does nothing.
  addCommand(u"記録…"_s, QKeySequence(Qt::Key_F2), [this] {
    if (ShowRecord) ShowRecord();
  });
  onPaint = [this] { FormPaint(); };
  onClose = [this] { FormClose(); };
  onMouseMove = [this](ui::ShiftState shift, int x, int y) { FormMouseMove(shift, x, y); };

  Label1.onClick = [this] { Label1Click(); };
  // Label4 runs Label1's handler, so both labels open the same page.
  Label4.onClick = [this] { Label1Click(); };
  Label1.onMouseMove = [this](ui::ShiftState shift, int x, int y) { Label1MouseMove(shift, x, y); };
  // Copies the lambda already stored on Label1, so Label4's pointer moves also call
  // Label1MouseMove.
  Label4.onMouseMove = Label1.onMouseMove;

  JikkouBtn.onClick = [this] { JikkouBtnClick(); };
  OshiteHannouRadioButton.onClick = [this] { OshiteHannouRadioButtonClick(); };
  HanasiteHannouRadioButton.onClick = [this] { HanasiteHannouRadioButtonClick(); };
  HanasenaiChkBox.onClick = [this] { HanasenaiChkBoxClick(); };
  TebureChkBox.onClick = [this] { TebureChkBoxClick(); };
  HanasenaiBar.onChange = [this] { HanasenaiBarChange(); };
  TebureBar.onChange = [this] { TebureBarChange(); };
  Button1.onClick = [this] { Button1Click(); };
  Button4.onClick = [this] { Button4Click(); };
  Button4.onMouseMove = [this](ui::ShiftState shift, int x, int y) {
    Button4MouseMove(shift, x, y);
  };
  EventSelect.onClick = [this] { EventSelectClick(); };
  for (std::size_t i = 0; i < platform::kEventKeyCount; ++i) {
    // The virtual key is copied into the lambda at wiring time, so each button reports its own
    // key, not one read from the table later.
    eventButtons()[i]->onClick = [this, key = platform::kEventKeys[i].virtualKey] {
      EventButtonClick(key);
    };
  }
  SW_Kazu.onChange = [this] { SW_KazuChange(); };

  Panel1.onDblClick = [this] { Panel1DblClick(); };
  using DblClick = void (TKoroSwitch::*)();
  using MouseDown = void (TKoroSwitch::*)(ui::MouseButton, ui::ShiftState);
  // Entry n of both tables must be the handler for images()[n]: the loop below pairs them only by
  // index.
  const std::array<DblClick, engine::kSwitchCount> dblClicks{
      &TKoroSwitch::Image1DblClick, &TKoroSwitch::Image2DblClick, &TKoroSwitch::Image3DblClick,
      &TKoroSwitch::Image4DblClick, &TKoroSwitch::Image5DblClick, &TKoroSwitch::Image6DblClick,
      &TKoroSwitch::Image7DblClick, &TKoroSwitch::Image8DblClick};
  const std::array<MouseDown, engine::kSwitchCount> mouseDowns{
      &TKoroSwitch::Image1MouseDown, &TKoroSwitch::Image2MouseDown, &TKoroSwitch::Image3MouseDown,
      &TKoroSwitch::Image4MouseDown, &TKoroSwitch::Image5MouseDown, &TKoroSwitch::Image6MouseDown,
      &TKoroSwitch::Image7MouseDown, &TKoroSwitch::Image8MouseDown};
  for (int n = 0; n < engine::kSwitchCount; ++n) {
    images()[n]->onDblClick = [this, handler = dblClicks[n]] { (this->*handler)(); };
    // The pointer position is dropped; only the button and the shift state reach the picture's
    // handler.
    images()[n]->onMouseDown = [this, handler = mouseDowns[n]](ui::MouseButton button,
                                                               ui::ShiftState shift, int, int) {
      (this->*handler)(button, shift);
    };
  }

  // Timer ticks go straight to the engine, not through a window handler.
  Timer1.onTimer = [this] { engine_.Timer1Timer(); };
  Timer2.onTimer = [this] { engine_.Timer2Timer(); };
}

// Each double-click on Panel1 flips the pictures between locked and unlocked.
void TKoroSwitch::Panel1DblClick() { pictures_.toggleLock(); }

// A picture that cannot be loaded throws, and the default exception display shows it.
void TKoroSwitch::PictureDblClick(ui::Image& sender) { pictures_.choose(sender.tag); }

// A right-click opens the notes whether or not the pictures are locked.
void TKoroSwitch::PictureMouseDown(ui::Image& sender, ui::MouseButton, ui::ShiftState shift) {
  // Only a right-click opens notes, and only once an opener is set; the picture's tag is handed
  // over as the switch number in decimal.
  if (!shift.right || !ShowSwitchNotes) return;
  ShowSwitchNotes(QString::number(sender.tag));
}
