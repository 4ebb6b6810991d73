#pragma once

// Reading what a window shows by copying it: Ctrl+C in the focused window, then the
// clipboard's text as this process gets it from the display.

#include <QString>
#include <chrono>

QString copyFromFocusedWindow(const QString& keys = QStringLiteral("ctrl+c"),
                              std::chrono::milliseconds timeout = std::chrono::seconds(10));
// Puts text on the clipboard, for a paste into the program.
void putOnClipboard(const QString& text);
