// Choosing the pictures of the switch panels, and locking them.

#include "mainwindow/PochiponSwMain.h"

void TKoroSwitch::Panel1DblClick() { pictures_.toggleLock(); }

// A picture that cannot be loaded throws, and the default exception display shows it.
void TKoroSwitch::PictureDblClick(ui::Image& sender) { pictures_.choose(sender.tag); }
