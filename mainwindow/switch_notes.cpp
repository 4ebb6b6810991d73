// Opening a switch's notes from its picture.

#include "mainwindow/PochiponSwMain.h"

// A right-click opens the notes whether or not the pictures are locked.
void TKoroSwitch::PictureMouseDown(ui::Image& sender, ui::MouseButton, ui::ShiftState shift) {
  if (!shift.right || !ShowSwitchNotes) return;
  ShowSwitchNotes(QString::number(sender.tag));
}
