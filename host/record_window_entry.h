#pragma once

// What the program hands the record window module, and the one function the module
// exports. The program loads the module the first time the window opens.

#include <QString>
#include <functional>

#include "engine/switch_observer.h"

class QWidget;

namespace platform {
class ButtonEvents;
class Controller;
class SoundPlayer;
}  // namespace platform
namespace record {
class SwitchRecord;
}

namespace host {

class MainWindowService;

// Every member but the record has a default, so that a caller names only what it has.
struct Context {
  record::SwitchRecord& record;
  // The options the main window shows now, for the marks of the charts.
  std::function<engine::ReactionSettings()> settingsInForce{};
  // Folders end with '/'.
  QString dataFolder{};
  // The window opens beside it.
  QWidget* mainWindow = nullptr;
  // For the switch tests: the controller they read, the main window they hold meanwhile,
  // the reaction sound, and the path of each switch's picture (switches count from 1).
  // Without a controller the window shows the kept tests only.
  platform::Controller* controller = nullptr;
  // The controller's changes with the device's times, for the record and the tests.
  platform::ButtonEvents* buttonEvents = nullptr;
  MainWindowService* mainWindowService = nullptr;
  platform::SoundPlayer* sound = nullptr;
  QString soundPath{};
  std::function<QString(int switchNumber)> picturePath{};
};

// Makes the window, hidden and owned by the caller, who must delete it before the
// application object goes.
using CreateWindow = QWidget* (*)(const Context& context);
inline constexpr const char* kCreateWindowName = "pochi_create_record_window";

}  // namespace host
