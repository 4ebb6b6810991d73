// Opening a switch's notes from its picture.

#include "mainwindow/PochiponSwMain.h"

void TKoroSwitch::PictureMouseDown(ui::Image&, ui::MouseButton, ui::ShiftState) {}
