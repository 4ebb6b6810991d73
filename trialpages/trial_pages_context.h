#pragma once

// What the pages of switch performance tests take from the running tester.

#include <QString>
#include <functional>
#include <memory>

#include "host/main_window_service.h"

#include "engine/switch_observer.h"

namespace platform {
class ButtonEvents;
class Controller;
}  // namespace platform
namespace ui {
class ClockService;
}

namespace trialpages {

struct TrialPagesContext {
  platform::Controller& controller;
  ui::ClockService& clock;
  // Holds the main window for the length of a test; empty without one.
  std::function<std::unique_ptr<host::MainWindowHold>()> holdMainWindow;
  // The results database's file.
  QString databasePath;
  std::function<engine::ReactionSettings()> settingsInForce;
  // The file name of a switch's picture (counting from 1); empty without one.
  std::function<QString(int switchNumber)> pictureFile;
  // Starts the reaction sound and returns at once.
  std::function<void()> playPromptSound;
  // The controller's changes with the device's times; without them a test reads the
  // controller every millisecond.
  platform::ButtonEvents* buttonEvents = nullptr;
};

}  // namespace trialpages
