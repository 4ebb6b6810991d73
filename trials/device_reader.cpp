#include "trials/device_reader.h"

#include <algorithm>
#include <utility>

#include "platform/button_events.h"
#include "platform/controller.h"

namespace trials {

DeviceReader::DeviceReader(platform::ButtonEvents& events, platform::Controller& controller,
                           ui::ClockService& clock, int switchNumber)
    : events_(events),
      controller_(controller),
      button_(switchNumber - 1),
      timer_(clock),
      presence_(clock) {
  timer_.setEnabled(false);
  timer_.onTimer = [this] { look(); };
  presence_.setEnabled(false);
  presence_.onTimer = [this] { checkPresence(); };
}

DeviceReader::~DeviceReader() { stop(); }

std::int64_t DeviceReader::nowMs() const { return events_.nowUs() / 1000; }

void DeviceReader::start(std::function<void(bool, std::int64_t)> onRead, Due due,
                         std::function<void()> onLost) {
  onRead_ = std::move(onRead);
  due_ = std::move(due);
  onLost_ = std::move(onLost);
  // What came before the start is not the test's.
  events_.deliverPending();
  platform::JoyInfoEx info{};
  info.dwSize = sizeof info;
  info.dwFlags = platform::JOY_RETURNBUTTONS;
  const bool read = controller_.read(info);
  listener_ = events_.addListener([this](const platform::ButtonChange& change) {
    if (change.button == button_) hand(change.down, change.atUs / 1000);
  });
  // A controller already gone is told from the timer's tick, as any later loss.
  presence_.setInterval(read ? kPresenceCheckMs : 1);
  presence_.setEnabled(true);
  if (read) hand((info.dwButtons >> button_ & 1) != 0, nowMs());
}

void DeviceReader::stop() {
  timer_.setEnabled(false);
  presence_.setEnabled(false);
  if (listener_ != 0) events_.removeListener(std::exchange(listener_, 0));
}

void DeviceReader::hand(bool pressed, std::int64_t atMs) {
  pressed_ = pressed;
  onRead_(pressed, atMs);
  if (running()) scheduleLook();
}

// A change that came before the look is handed over first, so the test sees them in order.
void DeviceReader::look() {
  events_.deliverPending();
  if (running()) hand(pressed_, nowMs());
}

void DeviceReader::checkPresence() {
  platform::JoyInfoEx info{};
  info.dwSize = sizeof info;
  info.dwFlags = platform::JOY_RETURNBUTTONS;
  if (controller_.read(info)) {
    presence_.setInterval(kPresenceCheckMs);
    return;
  }
  stop();
  onLost_();
}

void DeviceReader::scheduleLook() {
  const std::optional<std::int64_t> due = due_();
  // Off first: a timer set to the interval it has would keep its old period.
  timer_.setEnabled(false);
  if (!due) return;
  timer_.setInterval(int(std::clamp<std::int64_t>(*due - nowMs(), 1, 24 * 3600 * 1000)));
  timer_.setEnabled(true);
}

}  // namespace trials
