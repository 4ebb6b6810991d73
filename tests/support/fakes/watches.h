#pragma once

#include <QColor>
#include <string>
#include <vector>

namespace ui {
class CheckBox;
class Panel;
class Timer;
}  // namespace ui

namespace fakes {

class EventLog;

// "white", "aqua", "none" for no colour set, otherwise "#rrggbb".
std::string colorName(const QColor& color);

// Watches each panel's colour as "<prefix><n> <colour>", n counting from 1.
void watchPanels(EventLog& log, const std::vector<ui::Panel*>& panels,
                 const std::string& prefix = "Panel");
// Watches a timer as "<name> on 700" / "<name> off 10" (enabled state and interval).
void watchTimer(EventLog& log, const std::string& name, const ui::Timer& timer);
// Watches a check box as "<name> checked" / "<name> unchecked".
void watchCheckBox(EventLog& log, const std::string& name, const ui::CheckBox& box);

}  // namespace fakes
