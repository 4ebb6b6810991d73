// Choosing the pictures of the switch panels, and locking them.

#include "mainwindow/PochiponSwMain.h"

void TKoroSwitch::Panel1DblClick() {}

void TKoroSwitch::PictureDblClick(ui::Image&) {}
