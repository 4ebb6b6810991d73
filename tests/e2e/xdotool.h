#pragma once

// The user's mouse and keyboard, through xdotool on the test's display.

#include <QPoint>
#include <QString>
#include <QStringList>

namespace xdotool {

enum Button { Left = 1, Right = 3 };

void moveTo(QPoint onScreen);
void click(QPoint onScreen, Button button = Left);
void doubleClick(QPoint onScreen);
// Key names as xdotool takes them: "Return", "ctrl+c", "Down".
void key(const QString& keys);
void type(const QString& text);
// What a task bar does: brings the window to the front, restoring it if minimised.
void activate(unsigned long window);

}  // namespace xdotool
