#include "platform/sdl_controller.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

#include "platform/sdl_subsystem.h"

namespace platform {

namespace {

constexpr int kButtonBits = 32;

std::uint32_t buttonWord(SDL_Joystick* joystick) {
  const int buttons = std::min(SDL_JoystickNumButtons(joystick), kButtonBits);
  std::uint32_t word = 0;
  for (int i = 0; i < buttons; ++i) {
    if (SDL_JoystickGetButton(joystick, i)) word |= std::uint32_t{1} << i;
  }
  return word;
}

}  // namespace

SdlController::~SdlController() {
  if (joystick_) SDL_JoystickClose(joystick_);
  if (start_ == Start::Running) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

bool SdlController::read(JoyInfoEx& info) {
  if (!started()) return false;
  SDL_JoystickUpdate();
  followPlugging();
  if (!joystick_) return false;
  info.dwButtons = buttonWord(joystick_);
  return true;
}

bool SdlController::started() {
  if (start_ == Start::NotTried) {
    // The switches drive other programs in event mode, so this window rarely has the focus.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (startSdlSubsystem(SDL_INIT_JOYSTICK)) {
      // Nobody drains SDL's event queue here; reads poll the device state instead.
      SDL_JoystickEventState(SDL_IGNORE);
      start_ = Start::Running;
    } else {
      std::fprintf(stderr, "controller: none (SDL: %s)\n", SDL_GetError());
      start_ = Start::Failed;
    }
  }
  return start_ == Start::Running;
}

// Opening a device is slow, so it happens only when the set of attached joysticks
// has changed or the open one has gone; otherwise a read costs a few microseconds.
void SdlController::followPlugging() {
  const int count = SDL_NumJoysticks();
  const bool lost = joystick_ && !SDL_JoystickGetAttached(joystick_);
  if (!lost && count == knownCount_) return;
  if (lost) {
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
  }
  knownCount_ = count;
  if (!joystick_) openFirstAttached(count);
  reportInUse();
}

void SdlController::openFirstAttached(int count) {
  for (int index = 0; index < count && !joystick_; ++index) {
    joystick_ = SDL_JoystickOpen(index);
  }
}

void SdlController::reportInUse() const {
  if (joystick_) {
    const char* name = SDL_JoystickName(joystick_);
    std::fprintf(stderr, "controller: %s\n", name ? name : "(no name)");
  } else {
    std::fprintf(stderr, "controller: none\n");
  }
}

}  // namespace platform
