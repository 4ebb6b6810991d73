#pragma once

// What the program hands the record window module, and the one function the module
// exports. The program loads the module the first time the window opens.

#include <QString>
#include <functional>

#include "engine/switch_observer.h"

class QWidget;

namespace record {
class SwitchRecord;
}

namespace recordwindow {

struct Context {
  record::SwitchRecord& record;
  // The options the main window shows now, for the marks of the charts.
  std::function<engine::ReactionSettings()> settingsInForce;
  // Folders end with '/'.
  QString dataFolder;
  // The window opens beside it.
  QWidget* mainWindow = nullptr;
};

// Makes the window, hidden and owned by the caller, who must delete it before the
// application object goes.
using CreateWindow = QWidget* (*)(const Context& context);
inline constexpr const char* kCreateWindowName = "pochi_create_record_window";

}  // namespace recordwindow
