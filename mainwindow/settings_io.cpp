// Loading and saving the settings file.

#include "mainwindow/PochiponSwMain.h"

void TKoroSwitch::LoadSettings() {}

void TKoroSwitch::SaveSettings() {}
