#pragma once

// Input devices made through the VM's real /dev/uinput: made is plugged in, destroyed is
// unplugged. The kernel, udev and the compositor take them for real hardware.

#include <chrono>
#include <string>

struct libevdev;
struct libevdev_uinput;

class KernelDevice {
 public:
  // Makes the device from the description, which it frees; throws if the kernel refuses.
  explicit KernelDevice(libevdev* description);
  ~KernelDevice();
  KernelDevice(const KernelDevice&) = delete;
  KernelDevice& operator=(const KernelDevice&) = delete;

  std::string node() const;  // /dev/input/eventN
  // When the kernel had made it, on CLOCK_MONOTONIC, the clock of its events' times.
  std::chrono::microseconds madeAt() const { return madeAt_; }
  // One change and its report.
  void send(unsigned type, unsigned code, int value);

 private:
  libevdev_uinput* device_ = nullptr;
  std::chrono::microseconds madeAt_{};
};

// The kernel's monotonic clock, which input event times count on.
std::chrono::microseconds monotonicNow();

// The switch box of the umockdev fixture: "Test Switch Box", USB 1234:5678, buttons
// BTN_TRIGGER to BTN_BASE6 (switch n is BTN_TRIGGER + n - 1) and two axes.
libevdev* describeSwitchBox();
// An ordinary USB keyboard (every key udev looks for) and an ordinary wheel mouse.
libevdev* describeOrdinaryKeyboard();
libevdev* describeOrdinaryMouse();

// The event node of the kernel's input device of this name; empty while it has none.
std::string eventNodeOf(const std::string& name);
