#include "platform/uinput_injector.h"

#include <libevdev/libevdev-uinput.h>
#include <libevdev/libevdev.h>

#include <thread>

namespace platform {

namespace {

// Windows virtual-key codes to Linux key codes; 0 for keys event mode never sends.
unsigned keyCodeOf(std::uint8_t virtualKey) {
  switch (virtualKey) {
    case VK_TAB: return KEY_TAB;
    case VK_RETURN: return KEY_ENTER;
    case VK_SPACE: return KEY_SPACE;
    default: return 0;
  }
}

}  // namespace

// Exactly what event mode sends. The relative axes are never moved: without them a
// compositor does not take the device for a pointer and drops its button.
libevdev* describeVirtualInput() {
  libevdev* description = libevdev_new();
  libevdev_set_name(description, UinputInjector::kDeviceName);
  libevdev_set_id_bustype(description, BUS_VIRTUAL);
  libevdev_enable_event_type(description, EV_KEY);
  for (unsigned code : {KEY_TAB, KEY_ENTER, KEY_SPACE, BTN_LEFT})
    libevdev_enable_event_code(description, EV_KEY, code, nullptr);
  libevdev_enable_event_type(description, EV_REL);
  for (unsigned code : {REL_X, REL_Y})
    libevdev_enable_event_code(description, EV_REL, code, nullptr);
  return description;
}

UinputInjector::~UinputInjector() { end(); }

Readiness UinputInjector::begin() {
  if (device_) return Readiness::Ready;
  libevdev* description = describeVirtualInput();
  const int result =
      libevdev_uinput_create_from_device(description, LIBEVDEV_UINPUT_OPEN_MANAGED, &device_);
  libevdev_free(description);
  if (result != 0) {
    device_ = nullptr;
    return Readiness::NoVirtualDeviceAccess;
  }
  madeAt_ = std::chrono::steady_clock::now();
  settled_ = false;
  return Readiness::Ready;
}

void UinputInjector::end() {
  if (!device_) return;
  libevdev_uinput_destroy(device_);
  device_ = nullptr;
}

void UinputInjector::keyDown(std::uint8_t virtualKey) {
  if (const unsigned code = keyCodeOf(virtualKey)) send(EV_KEY, code, 1);
}

void UinputInjector::keyUp(std::uint8_t virtualKey) {
  if (const unsigned code = keyCodeOf(virtualKey)) send(EV_KEY, code, 0);
}

void UinputInjector::leftButtonDown() { send(EV_KEY, BTN_LEFT, 1); }

void UinputInjector::leftButtonUp() { send(EV_KEY, BTN_LEFT, 0); }

void UinputInjector::send(unsigned type, unsigned code, int value) {
  if (!device_) return;
  if (!settled_) {
    std::this_thread::sleep_until(madeAt_ + kSettleTime);
    settled_ = true;
  }
  libevdev_uinput_write_event(device_, type, code, value);
  libevdev_uinput_write_event(device_, EV_SYN, SYN_REPORT, 0);
}

}  // namespace platform
