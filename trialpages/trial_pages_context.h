#pragma once

// What the pages of switch performance tests take from the running tester.

#include <QString>
#include <functional>
#include <vector>

#include "engine/switch_observer.h"

namespace platform {
class ButtonEvents;
class Controller;
}  // namespace platform
namespace ui {
class ClockService;
class Timer;
}  // namespace ui

namespace trialpages {

struct TrialPagesContext {
  platform::Controller& controller;
  ui::ClockService& clock;
  // The main window's poll and hard-to-release timers, held still during a test.
  std::vector<ui::Timer*> mainTimers;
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
