#pragma once

#include <QApplication>
#include <QString>
#include <memory>

#include "host/record_window_entry.h"
#include "platform/button_events.h"
#include "platform/platform.h"

class TKoroSwitch;

namespace app {

// The application object, on Qt's own event loop rather than glib's: each 10 ms poll
// costs about a third fewer instructions there, and nothing in this program runs on
// glib's loop. A choice of the user's (QT_NO_GLIB) stands; programs started from here
// get the environment as it was. Its windows carry the application id, so desktops tie
// them to the menu entry and its icon.
std::unique_ptr<QApplication> createApplication(int& argc, char** argv);

// The text that refuses a second start.
QString secondStartMessage();

// Asks Qt for its X11 platform, unless the user chose one in QT_QPA_PLATFORM: under a
// Wayland compositor the window then runs under XWayland and keeps its fixed size,
// placement, minimising and exposures. Called before the application object exists.
void preferX11Platform();

// Takes the single-instance name, the program's file name. False, after the refusal has
// been shown, when another copy of the same program file runs; a guard that cannot be
// set up at all lets the start go on.
bool claimSingleInstance();

// Qt's own texts (the file dialog, the message boxes' buttons) in Japanese, like the rest
// of the program, whatever the desktop's language. Without Qt's translations installed
// they stay in English.
void useJapaneseQtTexts();

// What the record window is handed: the record, the main window's options, its data
// folder and the main window to open beside; for the switch tests the window's
// controller, the controller's changes with the device's times, the main window's hold,
// reaction sound and pictures.
host::Context recordWindowContext(TKoroSwitch& KoroSwitch, record::SwitchRecord& record,
                                  platform::ButtonEvents& buttonEvents);

// Sets the title, clears the data folder of what killed saves left, creates the main
// window and the notes dialog and runs the message
// loop until the main window closes. Anything escaping is shown by the default exception
// display. Returns 0.
// buttonEvents: the controller's changes with the device's times, for the measurements.
int run(platform::Services services, platform::ButtonEvents& buttonEvents);

}  // namespace app
