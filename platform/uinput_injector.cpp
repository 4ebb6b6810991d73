/*
 * Turns virtual-key presses and left clicks into kernel input events on a uinput device. The key
 * table maps each virtual key to its evdev code. describeVirtualInput enables exactly the codes in
 * that table plus two relative axes. begin makes the device from that description and notes when
 * it was made. Every key or button call goes through send, which does nothing without a device and
 * holds the first event back until kSettleTime after creation.
 */
#include "platform/uinput_injector.h"

#include <libevdev/libevdev-uinput.h>
#include <libevdev/libevdev.h>

#include <thread>

namespace platform {

namespace {

struct EventCodeOfKey {
  std::uint8_t virtualKey;
  unsigned code;
};
#define POCHI_EVENT_CODE_OF_KEY(name, virtualKey, xKeysym, evdevCode, iniKey, caption) \
  EventCodeOfKey{virtualKey, evdevCode},
// One entry per key that POCHI_EVENT_KEYS lists, in its order.
constexpr EventCodeOfKey kEventCodes[] = {POCHI_EVENT_KEYS(POCHI_EVENT_CODE_OF_KEY)};
#undef POCHI_EVENT_CODE_OF_KEY

// 0 for keys event mode never sends.
constexpr unsigned eventCodeOf(std::uint8_t virtualKey) {
  for (const EventCodeOfKey& key : kEventCodes)
    if (key.virtualKey == virtualKey) return key.code;
  return 0;
}

// Looked up at compile time, since eventCodeOf is constexpr.
constexpr unsigned kLeftButton = eventCodeOf(VK_LBUTTON);

// The left click has calls of its own: as a key it sends nothing.
unsigned keyCodeOf(std::uint8_t virtualKey) {
  return virtualKey == VK_LBUTTON ? 0 : eventCodeOf(virtualKey);
}

}  // namespace

// Exactly what event mode sends. The relative axes are never moved: without them a
// compositor does not take the device for a pointer and drops its button.
libevdev* describeVirtualInput() {
  libevdev* description = libevdev_new();
  libevdev_set_name(description, UinputInjector::kDeviceName);
  libevdev_set_id_bustype(description, BUS_VIRTUAL);
  libevdev_enable_event_type(description, EV_KEY);
  for (const EventCodeOfKey& key : kEventCodes)
    libevdev_enable_event_code(description, EV_KEY, key.code, nullptr);
  libevdev_enable_event_type(description, EV_REL);
  for (unsigned code : {REL_X, REL_Y})
    libevdev_enable_event_code(description, EV_REL, code, nullptr);
  return description;
}

UinputInjector::~UinputInjector() { end(); }

Readiness UinputInjector::begin() {
  if (device_) return Readiness::Ready;
  libevdev* description = describeVirtualInput();
  // The managed mode has libevdev open /dev/uinput itself and close it when the device is
  // destroyed.
  const int result =
      libevdev_uinput_create_from_device(description, LIBEVDEV_UINPUT_OPEN_MANAGED, &device_);
  // The description is needed only to make the device, so it is freed on success and on failure
  // alike.
  libevdev_free(description);
  if (result != 0) {
    // Cleared so deviceMade stays false and a later begin tries again.
    device_ = nullptr;
    return Readiness::NoVirtualDeviceAccess;
  }
  madeAt_ = std::chrono::steady_clock::now();
  // Each new device must settle again before its first event.
  settled_ = false;
  return Readiness::Ready;
}

void UinputInjector::end() {
  if (!device_) return;
  libevdev_uinput_destroy(device_);
  // Cleared so a second end, or the destructor after end, does nothing and send stops writing.
  device_ = nullptr;
}

void UinputInjector::keyDown(std::uint8_t virtualKey) {
  // Code 0, for an unlisted key or the left click, sends nothing.
  if (const unsigned code = keyCodeOf(virtualKey)) send(EV_KEY, code, 1);
}

void UinputInjector::keyUp(std::uint8_t virtualKey) {
  if (const unsigned code = keyCodeOf(virtualKey)) send(EV_KEY, code, 0);
}

void UinputInjector::leftButtonDown() { send(EV_KEY, kLeftButton, 1); }

void UinputInjector::leftButtonUp() { send(EV_KEY, kLeftButton, 0); }

void UinputInjector::send(unsigned type, unsigned code, int value) {
  if (!device_) return;
  if (!settled_) {
    // Returns at once when the settle time has already passed, so only an event sent soon after
    // begin waits.
    std::this_thread::sleep_until(madeAt_ + kSettleTime);
    settled_ = true;
  }
  libevdev_uinput_write_event(device_, type, code, value);
  libevdev_uinput_write_event(device_, EV_SYN, SYN_REPORT, 0);
}

}  // namespace platform
