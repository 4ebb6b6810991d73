#pragma once

// The Wayland desktop the VM's job set up (desktop.sh): sway with XWayland, run by an
// ordinary user, and wev, a Wayland client that prints the keys and buttons it gets.

#include <QPoint>
#include <QString>
#include <QStringList>

#include "tests/support/x_tools.h"

namespace desktop {

QString user();
// The user's environment for a program of the desktop: the displays, the runtime folder.
QStringList userEnvironment();
// Where the job keeps its files, which come back to the host.
QString outFolder();
QString wevLogPath();

test_support::ToolRun swaymsg(const QStringList& arguments);
// Gives wev the keyboard focus and puts the seat's pointer over it.
bool focusWev();
// Whether sway has taken a device of this name as one of its inputs.
bool swayHasInput(const QString& name);
// The device nodes sway itself has open.
bool swayHasOpen(const QString& node);

// What udev says of the device (its properties), and how libinput sees it (its lines of
// `libinput list-devices`), for the log.
QString udevProperties(const QString& node);
QString libinputDescription(const QString& name);

}  // namespace desktop
