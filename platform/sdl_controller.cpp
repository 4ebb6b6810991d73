#include "platform/sdl_controller.h"

#include <algorithm>
#include <cstdio>

#include "platform/sdl_library.h"
#include "platform/sdl_subsystem.h"

namespace platform {

namespace {

constexpr int kButtonBits = 32;

std::uint32_t buttonWord(const SdlLibrary& sdl, SDL_Joystick* joystick) {
  const int buttons = std::min(sdl.JoystickNumButtons(joystick), kButtonBits);
  std::uint32_t word = 0;
  for (int i = 0; i < buttons; ++i) {
    if (sdl.JoystickGetButton(joystick, i)) word |= std::uint32_t{1} << i;
  }
  return word;
}

}  // namespace

SdlController::~SdlController() {
  if (joystick_) sdl_->JoystickClose(joystick_);
  if (start_ == Start::Running) sdl_->QuitSubSystem(SDL_INIT_JOYSTICK);
}

bool SdlController::read(JoyInfoEx& info) {
  if (!started()) return false;
  sdl_->JoystickUpdate();
  followPlugging();
  if (!joystick_) return false;
  info.dwButtons = buttonWord(*sdl_, joystick_);
  return true;
}

bool SdlController::started() {
  if (start_ == Start::NotTried) {
    const SdlLibrary* sdl = sdlLibrary();
    // The switches drive other programs in event mode, so this window rarely has the focus.
    if (sdl) sdl->SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (sdl && startSdlSubsystem(SDL_INIT_JOYSTICK)) {
      // Nobody drains SDL's event queue here; reads poll the device state instead.
      sdl->JoystickEventState(SDL_IGNORE);
      sdl_ = sdl;
      start_ = Start::Running;
    } else {
      std::fprintf(stderr, "controller: none (SDL: %s)\n", sdl ? sdl->GetError() : "not loaded");
      start_ = Start::Failed;
    }
  }
  return start_ == Start::Running;
}

// Opening a device is slow, so it happens only when the set of attached joysticks
// has changed or the open one has gone; otherwise a read costs a few microseconds.
void SdlController::followPlugging() {
  const int count = sdl_->NumJoysticks();
  const bool lost = joystick_ && !sdl_->JoystickGetAttached(joystick_);
  if (!lost && count == knownCount_) return;
  if (lost) {
    sdl_->JoystickClose(joystick_);
    joystick_ = nullptr;
  }
  knownCount_ = count;
  if (!joystick_) openFirstAttached(count);
  reportInUse();
}

void SdlController::openFirstAttached(int count) {
  for (int index = 0; index < count && !joystick_; ++index) {
    joystick_ = sdl_->JoystickOpen(index);
  }
}

void SdlController::reportInUse() const {
  if (joystick_) {
    const char* name = sdl_->JoystickName(joystick_);
    std::fprintf(stderr, "controller: %s\n", name ? name : "(no name)");
  } else {
    std::fprintf(stderr, "controller: none\n");
  }
}

}  // namespace platform
