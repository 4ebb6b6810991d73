/*
 * Registers controls with an event log: each watch gives a reader that packs the control's state
 * into one 64-bit integer, and a formatter that turns such an integer back into the logged text.
 */
#include "tests/support/fakes/watches.h"

#include "tests/support/fakes/event_log.h"
#include "ui/choice_controls.h"
#include "ui/controls.h"
#include "ui/timer.h"

namespace fakes {

std::string colorName(const QColor& color) {
  if (!color.isValid()) return "none";
  if (color == QColor(255, 255, 255)) return "white";
  if (color == QColor(0, 255, 255)) return "aqua";
  return color.name().toStdString();
}

void watchPanels(EventLog& log, const std::vector<ui::Panel*>& panels, const std::string& prefix) {
  for (std::size_t i = 0; i < panels.size(); ++i) {
    const ui::Panel* panel = panels[i];
    log.watch(
        prefix + std::to_string(i + 1),
        [panel] {
          const QColor c = panel->color();
          // An unset colour becomes -1, which no rgba() value can be, so the formatter can print
          // it as none.
          return c.isValid() ? std::int64_t(c.rgba()) : std::int64_t(-1);
        },
        [](std::int64_t v) { return colorName(v < 0 ? QColor() : QColor::fromRgba(QRgb(v))); });
  }
}

void watchTimer(EventLog& log, const std::string& name, const ui::Timer& timer) {
  log.watch(
      name, [&timer] { return std::int64_t(timer.interval()) * 2 + (timer.enabled() ? 1 : 0); },
      [](std::int64_t v) { return std::string(v % 2 ? "on " : "off ") + std::to_string(v / 2); });
}

void watchCheckBox(EventLog& log, const std::string& name, const ui::CheckBox& box) {
  log.watch(
      name, [&box] { return std::int64_t(box.checked()); },
      [](std::int64_t v) { return std::string(v ? "checked" : "unchecked"); });
}

}  // namespace fakes
