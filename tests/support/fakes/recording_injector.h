#pragma once

#include <string>
#include <vector>

#include "platform/input_injector.h"

namespace fakes {

class EventLog;

// Records the synthetic key presses and clicks in order, as "keyDown 9", "keyUp 9",
// "cursorPos 10,20", "leftButtonDown", "leftButtonUp".
class RecordingInjector final : public platform::InputInjector {
 public:
  explicit RecordingInjector(EventLog* log = nullptr) : log_(log) {}

  bool available() const override { return available_; }
  void setAvailable(bool on) { available_ = on; }
  // Where cursorPos() says the pointer is.
  void setCursor(platform::Point at) { cursor_ = at; }

  void keyDown(std::uint8_t virtualKey) override;
  void keyUp(std::uint8_t virtualKey) override;
  platform::Point cursorPos() override;
  void leftButtonDown() override;
  void leftButtonUp() override;

  const std::vector<std::string>& calls() const { return calls_; }
  void clear() { calls_.clear(); }

 private:
  void record(std::string name, std::string detail = {});

  EventLog* log_;
  bool available_ = true;
  platform::Point cursor_;
  std::vector<std::string> calls_;
};

std::string pointText(platform::Point at);

}  // namespace fakes
