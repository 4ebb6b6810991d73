/*
 * Plugs in an SDL virtual joystick and keeps its instance id and an opened handle. Unplugging
 * looks the device index up again from that id, because indexes can shift as devices come and go.
 */
#include "tests/support/virtual_joystick.h"

#include <stdexcept>

VirtualJoystick::VirtualJoystick(const std::string& name, int buttons) : buttons_(buttons) {
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_ARCADE_PAD;
  desc.nbuttons = static_cast<Uint16>(buttons);
  desc.name = name.c_str();
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  if (index < 0) throw std::runtime_error(std::string("attach failed: ") + SDL_GetError());
  instance_ = SDL_JoystickGetDeviceInstanceID(index);
  handle_ = SDL_JoystickOpen(index);
  if (!handle_) throw std::runtime_error(std::string("open failed: ") + SDL_GetError());
}

VirtualJoystick::~VirtualJoystick() { unplug(); }

void VirtualJoystick::hold(const std::vector<int>& buttons) {
  // Every button is released first, so only the listed ones stay held; button n is SDL's index
  // n-1.
  for (int i = 0; i < buttons_; ++i) SDL_JoystickSetVirtualButton(handle_, i, SDL_RELEASED);
  for (int button : buttons) SDL_JoystickSetVirtualButton(handle_, button - 1, SDL_PRESSED);
}

void VirtualJoystick::unplug() {
  // After the first unplug handle_ is null, so later calls, the destructor's included, do nothing.
  if (!handle_) return;
  SDL_JoystickDetachVirtual(deviceIndex());
  SDL_JoystickClose(handle_);
  handle_ = nullptr;
}

int VirtualJoystick::deviceIndex() const {
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (SDL_JoystickGetDeviceInstanceID(i) == instance_) return i;
  }
  return -1;
}
