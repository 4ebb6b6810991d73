// Opening a switch's notes from its picture.

#include "mainwindow/PochiponSwMain.h"
#include "notes/GuaidMain.h"

using namespace Qt::Literals::StringLiterals;

void ShowSwitchNotes(const QString& number) {
  const QString fileName = number + u".txt"_s;
  Guaid->RichEdit1.setVisible(true);
  Guaid->loadNotes(Guaid->notesFolder() + fileName);
  Guaid->SW_No.setText(number);
  Guaid->showModal();
}

// A right-click opens the notes whether or not the pictures are locked.
void TKoroSwitch::PictureMouseDown(ui::Image& sender, ui::MouseButton, ui::ShiftState shift) {
  // Without the dialog (a main window on its own) there are no notes to show.
  if (!shift.right || !Guaid) return;
  Guaid->centerOn(*this);
  ShowSwitchNotes(QString::number(sender.tag));
}
