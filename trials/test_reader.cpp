#include "trials/test_reader.h"

#include "platform/controller.h"
#include "ui/clock.h"

namespace trials {

TestReader::TestReader(platform::Controller& controller, ui::ClockService& clock, int switchNumber)
    : controller_(controller),
      clock_(clock),
      mask_(std::uint32_t(1) << (switchNumber - 1)),
      timer_(clock) {
  timer_.setEnabled(false);
  timer_.setInterval(kTestReadIntervalMs);
  timer_.onTimer = [this] { readOnce(); };
}

void TestReader::start(std::function<void(bool, std::int64_t)> onRead) {
  onRead_ = std::move(onRead);
  timer_.setEnabled(true);
}

void TestReader::stop() { timer_.setEnabled(false); }

void TestReader::readOnce() {
  platform::JoyInfoEx info{};
  info.dwSize = sizeof info;
  info.dwFlags = platform::JOY_RETURNBUTTONS;
  const bool pressed = controller_.read(info) && (info.dwButtons & mask_) != 0;
  onRead_(pressed, clock_.nowMs());
}

}  // namespace trials
