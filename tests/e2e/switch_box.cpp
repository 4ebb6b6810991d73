#include "tests/e2e/switch_box.h"

#include <linux/input.h>
#include <sys/time.h>
#include <umockdev.h>
#include <unistd.h>

#include <stdexcept>
#include <vector>

namespace {

constexpr const char* kDeviceNode = "/dev/input/event42";
constexpr const char* kDeviceSysPath = "/sys/devices/virtual/input/input42/event42";
constexpr int kFirstButtonCode = BTN_JOYSTICK;  // 0x120, button 1 of a joystick

std::string fixture(const char* name) { return std::string(POCHI_E2E_FIXTURES) + "/" + name; }

void check(gboolean ok, GError* error, const char* what) {
  if (ok) return;
  const std::string message = std::string(what) + ": " + (error ? error->message : "failed");
  if (error) g_error_free(error);
  throw std::runtime_error(message);
}

input_event eventOf(int type, int code, int value) {
  input_event event{};
  gettimeofday(&event.time, nullptr);
  event.type = static_cast<__u16>(type);
  event.code = static_cast<__u16>(code);
  event.value = value;
  return event;
}

}  // namespace

SwitchBox::SwitchBox() : testbed_(umockdev_testbed_new()) {
  GError* error = nullptr;
  check(umockdev_testbed_add_from_file(testbed_, fixture("switchbox.umockdev").c_str(), &error),
        error, "switch box device");
  check(umockdev_testbed_load_ioctl(testbed_, kDeviceNode, fixture("switchbox.ioctl").c_str(),
                                    &error),
        error, "switch box ioctls");
  device_ = umockdev_testbed_get_dev_fd(testbed_, kDeviceNode);
  if (device_ < 0) throw std::runtime_error("switch box: no device file");
  gchar* root = umockdev_testbed_get_root_dir(testbed_);
  root_ = root;
  g_free(root);
}

SwitchBox::~SwitchBox() { g_object_unref(testbed_); }

void SwitchBox::press(const std::vector<int>& buttons) { send(buttons, 1); }

void SwitchBox::release(const std::vector<int>& buttons) { send(buttons, 0); }

void SwitchBox::send(const std::vector<int>& buttons, int value) {
  std::vector<input_event> events;
  for (int button : buttons)
    events.push_back(eventOf(EV_KEY, kFirstButtonCode + button - 1, value));
  events.push_back(eventOf(EV_SYN, SYN_REPORT, 0));
  const auto size = static_cast<ssize_t>(events.size() * sizeof(input_event));
  if (write(device_, events.data(), static_cast<size_t>(size)) != size)
    throw std::runtime_error("switch box: events not written");
}

void SwitchBox::unplug() { umockdev_testbed_uevent(testbed_, kDeviceSysPath, "remove"); }

void SwitchBox::plugIn() { umockdev_testbed_uevent(testbed_, kDeviceSysPath, "add"); }
