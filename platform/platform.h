#pragma once

#include "platform/controller.h"
#include "platform/input_injector.h"
#include "platform/pause.h"
#include "platform/shell.h"
#include "platform/sound.h"

namespace platform {

// The operating-system services the windows use, handed to them at construction so
// that tests can give recording fakes instead.
struct Services {
  Controller& controller;
  InputInjector& injector;
  SoundPlayer& sound;
  Pause& pause;
  Shell& shell;
};

}  // namespace platform
