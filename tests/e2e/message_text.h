#pragma once

// A message box's text, read off the screen: its first line of ink against the text
// drawn here in the application font.

#include <QString>
#include <chrono>

#include "tests/e2e/x_screen.h"

// Waits until the box's first line shows the text (it may be seen before it has painted)
// and returns the last ink difference seen: below 0.1 means the text is shown.
double waitForMessageText(const XScreen& screen, XWindow box, const QString& text,
                          std::chrono::milliseconds timeout = std::chrono::seconds(10));
