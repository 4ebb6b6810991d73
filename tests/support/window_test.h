#pragma once

#include <gtest/gtest.h>
#include <memory>

#include "tests/support/fakes/fake_platform.h"
#include "tests/support/message_recorder.h"
#include "ui/virtual_clock.h"

namespace ui_test {

// The base of the tests of the real windows: their timers on a virtual clock that the
// test advances, every platform service faked, message boxes recorded instead of shown.
// A test's windows, members of the test, go before the clock and the recorder do.
class WindowTest : public ::testing::Test {
 protected:
  ui::VirtualClock clock;
  ClockInstalled clockInstalled{clock};
  MessageRecorder messages;
  std::unique_ptr<fakes::FakePlatform> fake = std::make_unique<fakes::FakePlatform>(clock);
};

}  // namespace ui_test
