/*
 * Builds every fake on one virtual clock and one log, and hands them out together as the services
 * bundle.
 */
#include "tests/support/fakes/fake_platform.h"

#include "ui/virtual_clock.h"

namespace fakes {

FakePlatform::FakePlatform(ui::VirtualClock& clock)
    : clock(clock),
      log(&clock),
      controller(&clock, &log),
      injector(&log),
      sound(&log, &clock),
      pause(&clock, &log),
      shell(&log) {}

platform::Services FakePlatform::services() { return {controller, injector, sound, pause, shell}; }

}  // namespace fakes
