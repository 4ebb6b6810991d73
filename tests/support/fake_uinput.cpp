/*
 * Stands in for the uinput device in a umockdev testbed. Construction adds the device and attaches
 * a handler whose ioctl, write and client-vanished signals call back into this object. Every
 * request updates State under the mutex through changed(), which wakes the waiters. Tests can then
 * read state() or block in waitFor until a condition holds. Creation can be refused on request,
 * and addUnopenableUinput puts a directory where the node would be.
 */
#include "tests/support/fake_uinput.h"

#include <linux/uinput.h>
#include <sys/stat.h>
#include <umockdev.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace {

constexpr const char* kNode = "/dev/uinput";
// The kernel's misc device, as udev describes it.
constexpr const char* kDescription =
    "P: /devices/virtual/misc/uinput\n"
    "N: uinput\n"
    "E: DEVNAME=/dev/uinput\n"
    "E: SUBSYSTEM=misc\n"
    "E: MAJOR=10\n"
    "E: MINOR=223\n"
    "A: dev=10:223\n";
constexpr unsigned kUinputVersion = 5;
// UI_GET_SYSNAME takes the buffer's length in its request, so only its number is fixed.
constexpr unsigned kGetSysNameNumber = 44;

// Turns a failed GLib call into runtime_error carrying the GError message, and frees the error;
// when ok is true the error is not looked at.
void check(gboolean ok, GError* error, const char* what) {
  if (ok) return;
  const std::string message = std::string(what) + ": " + (error ? error->message : "failed");
  if (error) g_error_free(error);
  throw std::runtime_error(message);
}

// The memory an ioctl's pointer argument points to, fetched from the client; changes
// to it go back to the client when the request completes.
UMockdevIoctlData* pointedTo(UMockdevIoctlClient* client, std::size_t length) {
  // A resolve error is freed and dropped; callers see only the null result and answer EFAULT.
  GError* error = nullptr;
  UMockdevIoctlData* data =
      umockdev_ioctl_data_resolve(umockdev_ioctl_client_get_arg(client), 0, length, &error);
  if (error) g_error_free(error);
  return data;
}

// For requests that pass a plain value, copies at most sizeof(unsigned long) bytes; a shorter
// argument leaves the upper bytes zero.
unsigned long valueArgument(UMockdevIoctlClient* client) {
  unsigned long value = 0;
  UMockdevIoctlData* arg = umockdev_ioctl_client_get_arg(client);
  std::memcpy(&value, arg->data, std::min<std::size_t>(sizeof value, arg->data_len));
  return value;
}

}  // namespace

FakeUinput::FakeUinput(UMockdevTestbed* testbed) : testbed_(testbed) {
  GError* error = nullptr;
  check(umockdev_testbed_add_from_string(testbed_, kDescription, &error), error, "uinput device");
  handler_ = umockdev_ioctl_base_new();
  g_signal_connect(handler_, "handle-ioctl", G_CALLBACK(onIoctl), this);
  g_signal_connect(handler_, "handle-write", G_CALLBACK(onWrite), this);
  g_signal_connect(handler_, "client-vanished", G_CALLBACK(onVanished), this);
  check(umockdev_testbed_attach_ioctl(testbed_, kNode, handler_, &error), error, "uinput requests");
}

// Detaching comes before the handler's last reference goes, so no request reaches this object
// through it afterwards.
FakeUinput::~FakeUinput() {
  umockdev_testbed_detach_ioctl(testbed_, kNode, nullptr);
  g_object_unref(handler_);
}

FakeUinput::State FakeUinput::state() const {
  std::lock_guard lock(mutex_);
  return state_;
}

FakeUinput::State FakeUinput::waitFor(const std::function<bool(const State&)>& condition,
                                      std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  // Returns on the condition or on timeout; either way the state comes back, and callers must test
  // the condition again.
  changed_.wait_for(lock, timeout, [&] { return condition(state_); });
  return state_;
}

void FakeUinput::clearWritten() {
  changed([](State& s) {
    s.written.clear();
    s.writtenAt.clear();
  });
}

void FakeUinput::refuseCreation(bool on) {
  std::lock_guard lock(mutex_);
  refuseCreation_ = on;
}

bool FakeUinput::refused() const {
  std::lock_guard lock(mutex_);
  return refuseCreation_;
}

void FakeUinput::changed(const std::function<void(State&)>& change) {
  {
    std::lock_guard lock(mutex_);
    change(state_);
  }
  // Notifies after the lock is released, so woken waiters can take the mutex at once.
  changed_.notify_all();
}

int FakeUinput::onIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, void* self) {
  static_cast<FakeUinput*>(self)->answer(client);
  // TRUE tells umockdev the request was handled here.
  return TRUE;
}

void FakeUinput::answer(UMockdevIoctlClient* client) {
  const unsigned long request = umockdev_ioctl_client_get_request(client);
  long result = 0;
  int error = 0;
  if (request == UI_SET_EVBIT || request == UI_SET_KEYBIT || request == UI_SET_RELBIT ||
      request == UI_SET_ABSBIT || request == UI_SET_MSCBIT || request == UI_SET_LEDBIT ||
      request == UI_SET_SNDBIT || request == UI_SET_FFBIT || request == UI_SET_SWBIT ||
      request == UI_SET_PROPBIT) {
    const int bit = static_cast<int>(valueArgument(client));
    changed([&](State& s) {
      if (request == UI_SET_EVBIT)
        s.eventTypes.insert(bit);
      else if (request == UI_SET_KEYBIT)
        s.keys.insert(bit);
      else if (request == UI_SET_RELBIT)
        s.relativeAxes.insert(bit);
      else
        s.otherBits.insert(static_cast<int>((_IOC_NR(request) << 16) | bit));
    });
  } else if (request == UI_DEV_SETUP) {
    UMockdevIoctlData* data = pointedTo(client, sizeof(uinput_setup));
    if (data) {
      uinput_setup setup;
      std::memcpy(&setup, data->data, sizeof setup);
      // Forces a terminator, so that the name copy cannot run past the array whatever the client
      // sent.
      setup.name[UINPUT_MAX_NAME_SIZE - 1] = '\0';
      changed([&](State& s) {
        s.name = setup.name;
        s.busType = setup.id.bustype;
      });
      g_object_unref(data);
    } else {
      result = -1;
      error = EFAULT;
    }
  } else if (request == UI_DEV_CREATE && refused()) {
    result = -1;
    error = EINVAL;
  } else if (request == UI_DEV_CREATE) {
    changed([](State& s) {
      ++s.creates;
      s.deviceExists = true;
      // Tests compare this with the times of written events.
      s.createdAt = std::chrono::steady_clock::now();
    });
  } else if (request == UI_DEV_DESTROY) {
    changed([](State& s) {
      ++s.destroys;
      s.deviceExists = false;
    });
  } else if (request == UI_GET_VERSION) {
    UMockdevIoctlData* data = pointedTo(client, sizeof kUinputVersion);
    if (data) {
      std::memcpy(data->data, &kUinputVersion, sizeof kUinputVersion);
    } else {
      result = -1;
      error = EFAULT;
    }
    // Completes here, before the data is released, because changes to resolved data reach the
    // client on completion.
    umockdev_ioctl_client_complete(client, result, error);
    if (data) g_object_unref(data);
    return;
  } else if (_IOC_TYPE(request) == UINPUT_IOCTL_BASE && _IOC_NR(request) == kGetSysNameNumber &&
             _IOC_DIR(request) == _IOC_READ) {
    // The name of the device below /sys/devices/virtual/input.
    const std::size_t length = _IOC_SIZE(request);
    UMockdevIoctlData* data = pointedTo(client, length);
    // The name and its terminator must fit the length encoded in the request; a short buffer gets
    // E2BIG. The result is the bytes copied, terminator included.
    if (data && length > std::strlen(kSysName)) {
      std::memcpy(data->data, kSysName, std::strlen(kSysName) + 1);
      result = static_cast<long>(std::strlen(kSysName) + 1);
    } else {
      result = -1;
      error = data ? E2BIG : EFAULT;
    }
    umockdev_ioctl_client_complete(client, result, error);
    if (data) g_object_unref(data);
    return;
  } else {
    // Unknown requests are recorded for tests and answered ENOTTY.
    changed([&](State& s) { s.unknownRequests.push_back(request); });
    result = -1;
    error = ENOTTY;
  }
  umockdev_ioctl_client_complete(client, result, error);
}

int FakeUinput::onWrite(UMockdevIoctlBase*, UMockdevIoctlClient* client, void* self) {
  auto* fake = static_cast<FakeUinput*>(self);
  UMockdevIoctlData* buffer = umockdev_ioctl_client_get_arg(client);
  // One timestamp covers every event in one write.
  const auto now = std::chrono::steady_clock::now();
  std::vector<Event> events;
  // Only whole input_event records are decoded; a trailing partial record is ignored, yet the full
  // length is still reported as written.
  for (int offset = 0; offset + static_cast<int>(sizeof(input_event)) <= buffer->data_len;
       offset += sizeof(input_event)) {
    input_event event;
    std::memcpy(&event, buffer->data + offset, sizeof event);
    events.push_back({event.type, event.code, event.value});
  }
  fake->changed([&](State& s) {
    for (const Event& event : events) {
      s.written.push_back(event);
      s.writtenAt.push_back(now);
    }
  });
  umockdev_ioctl_client_complete(client, buffer->data_len, 0);
  return TRUE;
}

// Once the client is gone, a close is counted and the device is no longer marked as existing.
void FakeUinput::onVanished(UMockdevIoctlBase*, UMockdevIoctlClient*, void* self) {
  static_cast<FakeUinput*>(self)->changed([](State& s) {
    ++s.closes;
    s.deviceExists = false;
  });
}

// Puts a mode-0 directory at the node path under the testbed root, so that opening it fails; an
// entry already there is left as it is.
void addUnopenableUinput(UMockdevTestbed* testbed) {
  gchar* root = umockdev_testbed_get_root_dir(testbed);
  const std::string node = std::string(root) + kNode;
  g_free(root);
  g_mkdir_with_parents(node.substr(0, node.rfind('/')).c_str(), 0755);
  if (mkdir(node.c_str(), 0) != 0 && errno != EEXIST)
    throw std::runtime_error("no blocked uinput node: " + std::string(std::strerror(errno)));
}
