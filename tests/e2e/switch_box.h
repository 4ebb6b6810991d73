#pragma once

// The fake USB switch box: a game controller with 12 buttons under umockdev. Programs
// started after it exists, with the preload library, find it as their first joystick.

#include <string>
#include <vector>

typedef struct _UMockdevTestbed UMockdevTestbed;

class SwitchBox {
 public:
  SwitchBox();
  ~SwitchBox();
  SwitchBox(const SwitchBox&) = delete;
  SwitchBox& operator=(const SwitchBox&) = delete;

  // Buttons are numbered from 1, as on the box; all of a call's buttons change at once.
  void press(const std::vector<int>& buttons);
  void release(const std::vector<int>& buttons);

  // Pulling the cable and putting it back: the device's uevents. The driving process
  // must itself run under umockdev-wrapper for them to reach other processes.
  void unplug();
  void plugIn();

  // The testbed root, for UMOCKDEV_DIR.
  const std::string& root() const { return root_; }
  // For other fake devices the program is to find beside the box.
  UMockdevTestbed* testbed() const { return testbed_; }

 private:
  void send(const std::vector<int>& buttons, int value);

  UMockdevTestbed* testbed_ = nullptr;
  std::string root_;
  int device_ = -1;
};
