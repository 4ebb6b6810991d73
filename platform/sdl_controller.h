#pragma once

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

 private:
  bool started();
  void followPlugging();
  void openFirstAttached(int count);
  void reportInUse() const;

  enum class Start { NotTried, Running, Failed };
  Start start_ = Start::NotTried;
  const SdlLibrary* sdl_ = nullptr;  // set once started
  _SDL_Joystick* joystick_ = nullptr;
  int knownCount_ = -1;
};

}  // namespace platform
