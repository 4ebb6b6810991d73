#pragma once

#include "platform/platform.h"
#include "tests/support/fakes/event_log.h"
#include "tests/support/fakes/recording_injector.h"
#include "tests/support/fakes/recording_shell.h"
#include "tests/support/fakes/recording_sound.h"
#include "tests/support/fakes/scripted_controller.h"
#include "tests/support/fakes/virtual_pause.h"

namespace ui {
class VirtualClock;
}

namespace fakes {

// Every platform service as a fake, all recording into one log stamped with the
// virtual clock's time; the pause (and the sound, given a length) move that clock.
struct FakePlatform {
  explicit FakePlatform(ui::VirtualClock& clock);
  FakePlatform(const FakePlatform&) = delete;
  FakePlatform& operator=(const FakePlatform&) = delete;

  platform::Services services();

  ui::VirtualClock& clock;
  EventLog log;
  ScriptedController controller;
  RecordingInjector injector;
  RecordingSound sound;
  VirtualPause pause;
  RecordingShell shell;
};

}  // namespace fakes
