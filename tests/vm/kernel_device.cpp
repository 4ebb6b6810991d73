/*
 * Wraps libevdev's uinput helpers. The describe functions build device descriptions, and
 * KernelDevice turns one into a kernel input device, freeing the description. send writes one
 * change and its report, and destruction removes the device. monotonicNow reads the clock that
 * event times use, and eventNodeOf finds a device's event node by its name through sysfs.
 */
#include "tests/vm/kernel_device.h"

#include <libevdev/libevdev-uinput.h>
#include <libevdev/libevdev.h>
#include <time.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

KernelDevice::KernelDevice(libevdev* description) {
  const int result =
      libevdev_uinput_create_from_device(description, LIBEVDEV_UINPUT_OPEN_MANAGED, &device_);
  // The description is freed before the result is checked, so it is freed on failure as well.
  libevdev_free(description);
  if (result != 0) throw std::runtime_error("uinput refused the device");
  // Read only once creation has succeeded, so the time follows the kernel's making of the device.
  madeAt_ = monotonicNow();
}

KernelDevice::~KernelDevice() { libevdev_uinput_destroy(device_); }

std::string KernelDevice::node() const {
  const char* node = libevdev_uinput_get_devnode(device_);
  // An unknown node gives an empty string rather than a null pointer.
  return node ? node : "";
}

void KernelDevice::send(unsigned type, unsigned code, int value) {
  libevdev_uinput_write_event(device_, type, code, value);
  // The SYN_REPORT closes the frame; readers do not act on a change until its report arrives.
  libevdev_uinput_write_event(device_, EV_SYN, SYN_REPORT, 0);
}

std::chrono::microseconds monotonicNow() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  // For example, 5 s and 250000000 ns give 5250000 µs.
  return std::chrono::seconds(now.tv_sec) + std::chrono::duration_cast<std::chrono::microseconds>(
                                                std::chrono::nanoseconds(now.tv_nsec));
}

namespace {

libevdev* describe(const char* name, int bustype, int vendor, int product) {
  libevdev* description = libevdev_new();
  libevdev_set_name(description, name);
  libevdev_set_id_bustype(description, bustype);
  libevdev_set_id_vendor(description, vendor);
  libevdev_set_id_product(description, product);
  return description;
}

void enableCodes(libevdev* description, unsigned type, unsigned first, unsigned last) {
  libevdev_enable_event_type(description, type);
  // The range is inclusive of both first and last.
  for (unsigned code = first; code <= last; ++code)
    libevdev_enable_event_code(description, type, code, nullptr);
}

}  // namespace

libevdev* describeSwitchBox() {
  libevdev* box = describe("Test Switch Box", BUS_USB, 0x1234, 0x5678);
  libevdev_set_id_version(box, 0x111);
  enableCodes(box, EV_KEY, BTN_TRIGGER, BTN_BASE6);
  libevdev_enable_event_type(box, EV_ABS);
  input_absinfo axis{};
  axis.maximum = 255;
  // Both axes report from 0 to 255.
  for (unsigned code : {ABS_X, ABS_Y}) libevdev_enable_event_code(box, EV_ABS, code, &axis);
  return box;
}

libevdev* describeOrdinaryKeyboard() {
  libevdev* keyboard = describe("Ordinary USB Keyboard", BUS_USB, 0x4321, 0x0001);
  enableCodes(keyboard, EV_KEY, KEY_ESC, KEY_COMPOSE);
  return keyboard;
}

libevdev* describeOrdinaryMouse() {
  libevdev* mouse = describe("Ordinary USB Mouse", BUS_USB, 0x4321, 0x0002);
  enableCodes(mouse, EV_KEY, BTN_LEFT, BTN_MIDDLE);
  enableCodes(mouse, EV_REL, REL_X, REL_Y);
  libevdev_enable_event_code(mouse, EV_REL, REL_WHEEL, nullptr);
  return mouse;
}

std::string eventNodeOf(const std::string& name) {
  for (const auto& entry : std::filesystem::directory_iterator("/sys/class/input")) {
    const std::string node = entry.path().filename().string();
    std::ifstream file(entry.path() / "device/name");
    std::string line;
    // Only entries named eventN give a node; other entries with the same device name are passed
    // over, and the first match wins.
    if (node.starts_with("event") && file && std::getline(file, line) && line == name)
      return "/dev/input/" + node;
  }
  return {};
}
