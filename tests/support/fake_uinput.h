#pragma once

// The kernel's /dev/uinput in a umockdev testbed: answers the requests that make a
// virtual input device and records what the client declares and writes. A program
// sees it when it runs under umockdev's preload with the testbed's UMOCKDEV_DIR (the
// test's own process, under umockdev-wrapper, sees it too).

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

typedef struct _UMockdevTestbed UMockdevTestbed;
typedef struct _UMockdevIoctlBase UMockdevIoctlBase;
typedef struct _UMockdevIoctlClient UMockdevIoctlClient;

class FakeUinput {
 public:
  struct Event {
    int type;
    int code;
    int value;
    bool operator==(const Event&) const = default;
  };

  // What the client has done so far.
  struct State {
    std::set<int> eventTypes;  // UI_SET_EVBIT
    std::set<int> keys;        // UI_SET_KEYBIT
    std::set<int> relativeAxes;
    std::set<int> otherBits;  // any other UI_SET_*BIT, as its request number << 16 | bit
    std::string name;         // from UI_DEV_SETUP
    int busType = 0;
    int creates = 0;
    int destroys = 0;
    int closes = 0;  // the client's descriptor closed
    // Made and neither destroyed nor closed since.
    bool deviceExists = false;
    std::vector<Event> written;
    std::vector<unsigned long> unknownRequests;
    std::chrono::steady_clock::time_point createdAt;
    // When each written event arrived, in the order of `written`.
    std::vector<std::chrono::steady_clock::time_point> writtenAt;
  };

  explicit FakeUinput(UMockdevTestbed* testbed);
  ~FakeUinput();
  FakeUinput(const FakeUinput&) = delete;
  FakeUinput& operator=(const FakeUinput&) = delete;

  State state() const;
  // Waits until the state meets the condition; the last state seen either way.
  State waitFor(const std::function<bool(const State&)>& condition,
                std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
  void clearWritten();
  // UI_DEV_CREATE fails as the kernel's does when it cannot register the device.
  void refuseCreation(bool on);

  // The sysfs name the fake gives the device it makes.
  static constexpr const char* kSysName = "input99";

 private:
  static int onIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, void* self);
  static int onWrite(UMockdevIoctlBase*, UMockdevIoctlClient* client, void* self);
  static void onVanished(UMockdevIoctlBase*, UMockdevIoctlClient* client, void* self);
  void answer(UMockdevIoctlClient* client);
  bool refused() const;
  void changed(const std::function<void(State&)>& change);

  UMockdevTestbed* testbed_;
  UMockdevIoctlBase* handler_ = nullptr;
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  State state_;
  bool refuseCreation_ = false;
};

// A /dev/uinput in the testbed that no one can open, root included: a machine where
// the user has no access to the device.
void addUnopenableUinput(UMockdevTestbed* testbed);
