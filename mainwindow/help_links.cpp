// HELP, Quit, the project label and the pointer feedback that goes with them.

#include "mainwindow/PochiponSwMain.h"

void TKoroSwitch::Button1Click() {}

void TKoroSwitch::Button4Click() {}

void TKoroSwitch::Button4MouseMove(ui::ShiftState, int, int) {}

void TKoroSwitch::Label1Click() {}

void TKoroSwitch::Label1MouseMove(ui::ShiftState, int, int) {}

void TKoroSwitch::FormMouseMove(ui::ShiftState, int, int) {}
