#include "platform/sdl_controller.h"

#include <QLoggingCategory>
#include <algorithm>

#include "platform/sdl_library.h"
#include "platform/sdl_subsystem.h"

namespace platform {

namespace {

// Says which controller is in use whenever that may have changed, or that none is.
Q_LOGGING_CATEGORY(controllerLog, "controller")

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
      qCWarning(controllerLog, "none (SDL: %s)", sdl ? sdl->GetError() : "not loaded");
      start_ = Start::Failed;
    }
  }
  return start_ == Start::Running;
}

// Opening a device is slow, so it happens only when the joysticks attached have changed;
// otherwise a read costs a few microseconds. SDL gives a device a new instance id each
// time it is attached, so one pulled out and another plugged in between two reads is a
// change, as is the open one gone, even where the count of devices stays the same.
void SdlController::followPlugging() {
  attachedNow_.clear();
  const int count = sdl_->NumJoysticks();
  for (int index = 0; index < count; ++index)
    attachedNow_.push_back(sdl_->JoystickGetDeviceInstanceID(index));
  if (attached_ == attachedNow_) return;
  attached_ = attachedNow_;
  const std::int32_t wasOpen = joystick_ ? openInstance_ : -1;
  if (joystick_ && std::ranges::find(*attached_, openInstance_) == attached_->end()) {
    sdl_->JoystickClose(joystick_);
    joystick_ = nullptr;
  }
  if (!joystick_) openFirstAttached();
  reportInUse();
  const std::int32_t nowOpen = joystick_ ? openInstance_ : -1;
  if (nowOpen != wasOpen && deviceChanged_) deviceChanged_(openNode());
}

void SdlController::openFirstAttached() {
  for (int index = 0; index < int(attached_->size()) && !joystick_; ++index)
    joystick_ = sdl_->JoystickOpen(index);
  if (joystick_) openInstance_ = sdl_->JoystickInstanceID(joystick_);
}

std::string SdlController::openNode() const {
  const char* node = joystick_ ? sdl_->JoystickPath(joystick_) : nullptr;
  return node ? node : "";
}

void SdlController::reportInUse() const {
  if (joystick_) {
    const char* name = sdl_->JoystickName(joystick_);
    qCInfo(controllerLog, "%s", name ? name : "(no name)");
  } else {
    qCInfo(controllerLog, "none");
  }
}

}  // namespace platform
