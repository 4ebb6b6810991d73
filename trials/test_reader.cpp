/*
 * Polls the controller on a 1 ms timer and hands the chosen switch's bit, with the clock service's
 * time, to the callback. A failed read stops polling and reports the loss.
 */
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

void TestReader::start(std::function<void(bool, std::int64_t)> onRead,
                       std::function<void()> onLost) {
  onRead_ = std::move(onRead);
  onLost_ = std::move(onLost);
  timer_.setEnabled(true);
}

void TestReader::stop() { timer_.setEnabled(false); }

void TestReader::readOnce() {
  platform::JoyInfoEx info{};
  info.dwSize = sizeof info;
  info.dwFlags = platform::JOY_RETURNBUTTONS;
  if (!controller_.read(info)) {
    stop();
    onLost_();
    return;
  }
  onRead_((info.dwButtons & mask_) != 0, clock_.nowMs());
}

}  // namespace trials
