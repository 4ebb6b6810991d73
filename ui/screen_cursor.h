#pragma once

namespace ui {

enum class Cursor { Default, Arrow, HandPoint };

// The application-wide cursor override: every window and control shows it until it is
// set again. Default removes the override.
void setScreenCursor(Cursor cursor);
Cursor screenCursor();

}  // namespace ui
