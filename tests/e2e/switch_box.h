#pragma once

// The fake USB switch box: a game controller with 12 buttons under umockdev. Programs
// started after it exists, with the preload library, find it as their first joystick.
// Like the kernel's event device, it gives every client that opens it every event from
// then on, each stamped on the clock the client chose (EVIOCSCLOCKID; CLOCK_REALTIME
// unless asked), and answers EVIOCGKEY with the buttons held now.

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <linux/input.h>

typedef struct _UMockdevTestbed UMockdevTestbed;
typedef struct _UMockdevIoctlBase UMockdevIoctlBase;
typedef struct _UMockdevIoctlClient UMockdevIoctlClient;

class SwitchBox {
 public:
  SwitchBox();
  ~SwitchBox();
  SwitchBox(const SwitchBox&) = delete;
  SwitchBox& operator=(const SwitchBox&) = delete;

  // Buttons are numbered from 1, as on the box; all of a call's buttons change at once.
  // Each returns the time the events carry on CLOCK_MONOTONIC, in microseconds: the time
  // a kernel would have given them, against which a program's measurement is checked.
  std::int64_t press(const std::vector<int>& buttons);
  std::int64_t release(const std::vector<int>& buttons);

  // Pulling the cable and putting it back: the device's uevents. The driving process
  // must itself run under umockdev-wrapper for them to reach other processes.
  void unplug();
  void plugIn();

  // The testbed root, for UMOCKDEV_DIR.
  const std::string& root() const { return root_; }
  // For other fake devices the program is to find beside the box.
  UMockdevTestbed* testbed() const { return testbed_; }

  // How many clients have the device open, and how many of them chose a clock.
  int clients();
  int clientsWithClock();

 private:
  struct Answer {
    long result;
    std::vector<std::uint8_t> data;
  };
  struct Client {
    std::optional<clockid_t> clock;  // none chosen: the kernel's default, CLOCK_REALTIME
    std::vector<input_event> unread;
  };

  static int onIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, void* self);
  static int onRead(UMockdevIoctlBase*, UMockdevIoctlClient* client, void* self);
  static void onConnected(UMockdevIoctlBase*, UMockdevIoctlClient* client, void* self);
  static void onVanished(UMockdevIoctlBase*, UMockdevIoctlClient* client, void* self);
  void answer(UMockdevIoctlClient* client);
  bool serveRead(UMockdevIoctlClient* client);
  std::int64_t send(const std::vector<int>& buttons, int value);
  void drainStream() const;
  // Forgets the clients that have closed the node. Under the lock.
  void forgetClosed();

  UMockdevTestbed* testbed_ = nullptr;
  UMockdevIoctlBase* handler_ = nullptr;
  std::string root_;
  // The device file's other end: what is written there, a client reads from the node.
  int device_ = -1;
  std::map<std::string, Answer> answers_;  // the fixture's recorded answers, by request
  mutable std::mutex mutex_;
  std::map<UMockdevIoctlClient*, Client> clients_;
  // The node's file is one stream for all who read it natively, so one client only reads
  // it: the first that chose a clock, as a measuring reader does, which waits on the
  // file's readiness. The others' reads are answered from their own copies.
  UMockdevIoctlClient* streamClient_ = nullptr;
  std::set<int> held_;  // key codes held now
};
