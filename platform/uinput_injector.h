#pragma once

#include <chrono>

#include "platform/input_injector.h"

struct libevdev;
struct libevdev_uinput;

namespace platform {

// The description of the device below (its name and every event it can send), for
// libevdev_uinput_create_from_device; the caller frees it with libevdev_free.
libevdev* describeVirtualInput();

// Synthetic input through a virtual keyboard and mouse made with the kernel's uinput
// device, which every Wayland compositor reads like real ones. The device exists only
// between begin() and end() (or the destructor), so none lingers after event mode.
class UinputInjector : public InputInjector {
 public:
  // The name compositors and input settings show for the device.
  static constexpr const char* kDeviceName = "PochiponSW virtual input";
  // A compositor opens a new device only after udev has handled it. An event sent
  // before that reaches nobody, so the first one waits until this long after creation.
  static constexpr std::chrono::milliseconds kSettleTime{500};

  UinputInjector() = default;
  ~UinputInjector() override;
  UinputInjector(const UinputInjector&) = delete;
  UinputInjector& operator=(const UinputInjector&) = delete;

  // Makes the device; NoVirtualDeviceAccess when /dev/uinput cannot be opened or the
  // device not made. A device already made is kept.
  Readiness begin() override;
  void end() override;
  void keyDown(std::uint8_t virtualKey) override;
  void keyUp(std::uint8_t virtualKey) override;
  // A kernel device cannot ask where the pointer is, nor needs to: its click lands
  // wherever the compositor has the pointer. Always (0, 0).
  Point cursorPos() override { return {}; }
  void leftButtonDown() override;
  void leftButtonUp() override;

  bool deviceMade() const { return device_ != nullptr; }

 private:
  // Each change is followed by its own report, so a press and its release never
  // arrive as one frame.
  void send(unsigned type, unsigned code, int value);

  libevdev_uinput* device_ = nullptr;
  std::chrono::steady_clock::time_point madeAt_;
  bool settled_ = false;
};

}  // namespace platform
