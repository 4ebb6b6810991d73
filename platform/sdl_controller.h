#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/controller.h"

struct _SDL_Joystick;

namespace platform {

struct SdlLibrary;

// The first attached joystick as SDL sees it, followed across unplug and replug
// without an event queue: each read compares what is attached with what is open.
class SdlController : public Controller {
 public:
  SdlController() = default;
  ~SdlController() override;
  SdlController(const SdlController&) = delete;
  SdlController& operator=(const SdlController&) = delete;

  bool read(JoyInfoEx& info) override;

  // Called, during a read, whenever the device read changes: with the device's node, or
  // empty when none is open or SDL knows no node for it.
  void onDeviceChanged(std::function<void(const std::string& node)> changed) {
    deviceChanged_ = std::move(changed);
  }

 private:
  bool started();
  void followPlugging();
  void openFirstAttached();
  void reportInUse() const;
  std::string openNode() const;

  enum class Start { NotTried, Running, Failed };
  Start start_ = Start::NotTried;
  const SdlLibrary* sdl_ = nullptr;  // set once started
  _SDL_Joystick* joystick_ = nullptr;
  std::int32_t openInstance_ = -1;
  // SDL's instance ids of the joysticks attached, by device index, as the last read
  // found them; none before the first read.
  std::optional<std::vector<std::int32_t>> attached_;
  std::vector<std::int32_t> attachedNow_;  // kept to save an allocation per read
  std::function<void(const std::string&)> deviceChanged_;
};

}  // namespace platform
