/*
 * Stands in for a joystick-like switch box in end-to-end tests, using a umockdev testbed device
 * built from a fixture, with its ioctl replies replayed from a recorded file. Clients that open
 * the node are tracked under one mutex. The first client to set a clock id becomes the stream
 * client, and its events are written into the device file itself. Every other client gets its
 * events queued and handed out by the read handler. Presses and releases also update a held set,
 * which EVIOCGKEY reports, and forgetClosed drops clients whose connection has ended.
 */
#include "tests/e2e/switch_box.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <umockdev.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

constexpr const char* kDeviceNode = "/dev/input/event42";
constexpr const char* kDeviceSysPath = "/sys/devices/virtual/input/input42/event42";
// Button n becomes code kFirstButtonCode + n - 1, so button 3 is 0x122.
constexpr int kFirstButtonCode = BTN_JOYSTICK;  // 0x120, button 1 of a joystick

// Joins a fixture name onto the folder that POCHI_E2E_FIXTURES names.
std::string fixture(const char* name) { return std::string(POCHI_E2E_FIXTURES) + "/" + name; }

// Turns a failed GLib call into an exception naming the call and GError's message, freeing the
// error first.
void check(gboolean ok, GError* error, const char* what) {
  if (ok) return;
  const std::string message = std::string(what) + ": " + (error ? error->message : "failed");
  if (error) g_error_free(error);
  throw std::runtime_error(message);
}

// Reads two hex digits per byte; an odd trailing digit is dropped, so "0a1" gives {0x0a}, and
// std::stoi throws on a non-hex pair.
std::vector<std::uint8_t> bytesOfHex(const std::string& hex) {
  std::vector<std::uint8_t> bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return bytes;
}

// The name umockdev's ioctl record gives a request: "EVIOCGBIT(1)", "EVIOCGNAME(0)".
std::string recordName(unsigned long request) {
  // Only the request number is compared, so the size encoded in the request is ignored: EVIOCGNAME
  // of any buffer length maps to "EVIOCGNAME(0)", and EVIOCGBIT(1, len) has number 0x21 and maps
  // to "EVIOCGBIT(1)". An unknown number gives "", which no parsed line can have as its name.
  const unsigned number = _IOC_NR(request);
  if (number == _IOC_NR(EVIOCGVERSION)) return "EVIOCGVERSION";
  if (number == _IOC_NR(EVIOCGID)) return "EVIOCGID";
  if (number == _IOC_NR(EVIOCGNAME(0))) return "EVIOCGNAME(0)";
  if (number == _IOC_NR(EVIOCGPROP(0))) return "EVIOCGPROP(0)";
  if (number >= 0x20 && number < 0x40) return "EVIOCGBIT(" + std::to_string(number - 0x20) + ")";
  if (number >= 0x40 && number < 0x80) return "EVIOCGABS(" + std::to_string(number - 0x40) + ")";
  return "";
}

// Nanoseconds become microseconds, the unit of input_event's time fields.
timeval timeOn(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return {now.tv_sec, now.tv_nsec / 1000};
}

// The pointed-to memory of an ioctl, fetched from the client; what is written to it goes
// back when the request completes.
UMockdevIoctlData* pointedTo(UMockdevIoctlClient* client, std::size_t length) {
  // On failure the error is freed and nullptr is returned, which callers answer with EFAULT; the
  // caller unrefs a non-null result.
  GError* error = nullptr;
  UMockdevIoctlData* data =
      umockdev_ioctl_data_resolve(umockdev_ioctl_client_get_arg(client), 0, length, &error);
  if (error) g_error_free(error);
  return data;
}

}  // namespace

SwitchBox::SwitchBox() : testbed_(umockdev_testbed_new()) {
  GError* error = nullptr;
  // The device comes from the fixture first; the recorded replies and the handler follow, and the
  // handler is attached only once its signals are connected.
  check(umockdev_testbed_add_from_file(testbed_, fixture("switchbox.umockdev").c_str(), &error),
        error, "switch box device");
  std::ifstream recorded(fixture("switchbox.ioctl"));
  for (std::string line; std::getline(recorded, line);) {
    std::istringstream fields(line);
    std::string name, hex;
    long result = 0;
    // Each line is a request name, a result and the reply bytes in hex; a malformed line is
    // skipped, and a later line with the same name replaces an earlier one.
    if (fields >> name >> result >> hex) answers_[name] = {result, bytesOfHex(hex)};
  }
  if (answers_.empty()) throw std::runtime_error("switch box: no recorded answers");
  handler_ = umockdev_ioctl_base_new();
  g_signal_connect(handler_, "handle-ioctl", G_CALLBACK(onIoctl), this);
  g_signal_connect(handler_, "handle-read", G_CALLBACK(onRead), this);
  g_signal_connect(handler_, "client-connected", G_CALLBACK(onConnected), this);
  g_signal_connect(handler_, "client-vanished", G_CALLBACK(onVanished), this);
  check(umockdev_testbed_attach_ioctl(testbed_, kDeviceNode, handler_, &error), error,
        "switch box requests");
  // The testbed's own descriptor for the node, which send writes the stream client's events into.
  device_ = umockdev_testbed_get_dev_fd(testbed_, kDeviceNode);
  if (device_ < 0) throw std::runtime_error("switch box: no device file");
  gchar* root = umockdev_testbed_get_root_dir(testbed_);
  // Kept so that drainStream can find the node under the testbed root.
  root_ = root;
  g_free(root);
}

SwitchBox::~SwitchBox() {
  // Detached before anything is released, then the references onConnected took are dropped.
  umockdev_testbed_detach_ioctl(testbed_, kDeviceNode, nullptr);
  for (const auto& entry : clients_) g_object_unref(entry.first);
  g_object_unref(handler_);
  g_object_unref(testbed_);
}

// Returns the monotonic moment the events carry, in microseconds.
std::int64_t SwitchBox::press(const std::vector<int>& buttons) { return send(buttons, 1); }

std::int64_t SwitchBox::release(const std::vector<int>& buttons) { return send(buttons, 0); }

int SwitchBox::clients() {
  std::lock_guard lock(mutex_);
  forgetClosed();
  return static_cast<int>(clients_.size());
}

int SwitchBox::clientsWithClock() {
  std::lock_guard lock(mutex_);
  forgetClosed();
  return static_cast<int>(std::ranges::count_if(
      clients_, [](const auto& entry) { return entry.second.clock.has_value(); }));
}

std::int64_t SwitchBox::send(const std::vector<int>& buttons, int value) {
  std::lock_guard lock(mutex_);
  // Closed clients go first, so that no events are queued for a client that is gone.
  forgetClosed();
  // One moment on every clock a client may have chosen, as the kernel stamps an event once.
  const std::map<clockid_t, timeval> stamps{{CLOCK_REALTIME, timeOn(CLOCK_REALTIME)},
                                            {CLOCK_MONOTONIC, timeOn(CLOCK_MONOTONIC)},
                                            {CLOCK_BOOTTIME, timeOn(CLOCK_BOOTTIME)}};
  // A frame is one EV_KEY event per button followed by SYN_REPORT: press({3, 5}) gives three
  // events, all stamped on the client's clock.
  const auto framed = [&](clockid_t clock) {
    std::vector<input_event> events;
    const auto add = [&](int type, int code, int eventValue) {
      input_event event{};
      event.input_event_sec = stamps.at(clock).tv_sec;
      event.input_event_usec = stamps.at(clock).tv_usec;
      event.type = static_cast<__u16>(type);
      event.code = static_cast<__u16>(code);
      event.value = eventValue;
      events.push_back(event);
    };
    for (int button : buttons) add(EV_KEY, kFirstButtonCode + button - 1, value);
    add(EV_SYN, SYN_REPORT, 0);
    return events;
  };
  // The held set is what EVIOCGKEY reports to a client that asks later.
  for (int button : buttons) {
    if (value)
      held_.insert(kFirstButtonCode + button - 1);
    else
      held_.erase(kFirstButtonCode + button - 1);
  }
  // Clients that never chose a clock get realtime stamps.
  for (auto& [client, state] : clients_) {
    if (client == streamClient_) continue;
    const auto events = framed(state.clock.value_or(CLOCK_REALTIME));
    state.unread.insert(state.unread.end(), events.begin(), events.end());
  }
  // The stream client reads these bytes from the file itself, not through serveRead.
  if (streamClient_) {
    const auto events = framed(clients_.at(streamClient_).clock.value_or(CLOCK_REALTIME));
    const auto size = static_cast<ssize_t>(events.size() * sizeof(input_event));
    if (write(device_, events.data(), static_cast<size_t>(size)) != size)
      throw std::runtime_error("switch box: events not written");
  }
  const timeval& monotonic = stamps.at(CLOCK_MONOTONIC);
  return std::int64_t{monotonic.tv_sec} * 1'000'000 + monotonic.tv_usec;
}

// Plugged in again, the box starts with nothing held, as a box held by nobody would.
void SwitchBox::unplug() {
  {
    // Cleared under the lock; the remove uevent is sent outside it.
    std::lock_guard lock(mutex_);
    held_.clear();
  }
  umockdev_testbed_uevent(testbed_, kDeviceSysPath, "remove");
}

void SwitchBox::plugIn() { umockdev_testbed_uevent(testbed_, kDeviceSysPath, "add"); }

// Kept referenced until forgotten, so that a closed client can still be asked.
void SwitchBox::onConnected(UMockdevIoctlBase*, UMockdevIoctlClient* client, void* self) {
  auto* box = static_cast<SwitchBox*>(self);
  std::lock_guard lock(box->mutex_);
  // The new entry starts with no clock and an empty queue.
  box->clients_[static_cast<UMockdevIoctlClient*>(g_object_ref(client))] = {};
}

void SwitchBox::onVanished(UMockdevIoctlBase*, UMockdevIoctlClient*, void* self) {
  auto* box = static_cast<SwitchBox*>(self);
  std::lock_guard lock(box->mutex_);
  // The vanished client is not looked up by pointer; each client's connection is checked instead.
  box->forgetClosed();
}

// umockdev says that a client closed the node by its connection, not always by a signal.
void SwitchBox::forgetClosed() {
  for (auto entry = clients_.begin(); entry != clients_.end();) {
    UMockdevIoctlClient* client = entry->first;
    if (umockdev_ioctl_client_get_connected(client)) {
      ++entry;
      continue;
    }
    // Once the stream client is gone, the next client to set a clock takes over its role, and
    // drainStream empties the file first.
    if (streamClient_ == client) {
      streamClient_ = nullptr;
      drainStream();
    }
    entry = clients_.erase(entry);
    g_object_unref(client);
  }
}

// What the last reader of the file left unread is not for the next one.
void SwitchBox::drainStream() const {
  // The node under the testbed root is a link; the file it points to is read non-blocking until a
  // read returns nothing or fails.
  char target[256] = {};
  const std::string node = root_ + kDeviceNode;
  if (readlink(node.c_str(), target, sizeof target - 1) <= 0) return;
  const int file = open(target, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (file < 0) return;
  char buffer[4096];
  while (read(file, buffer, sizeof buffer) > 0) {
  }
  close(file);
}

int SwitchBox::onIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, void* self) {
  static_cast<SwitchBox*>(self)->answer(client);
  return TRUE;
}

void SwitchBox::answer(UMockdevIoctlClient* client) {
  const unsigned long request = umockdev_ioctl_client_get_request(client);
  const std::size_t length = _IOC_SIZE(request);
  long result = -1;
  int error = ENOENT;
  UMockdevIoctlData* data = nullptr;
  // Requests outside the evdev type get ENOTTY; an evdev request that no branch knows keeps
  // ENOENT.
  if (_IOC_TYPE(request) != 'E') {
    error = ENOTTY;
  } else if (request == EVIOCSCLOCKID) {
    data = pointedTo(client, sizeof(int));
    int clock = -1;
    if (data) std::memcpy(&clock, data->data, sizeof clock);
    // Only these three clocks are taken; any other value gets EINVAL, or EFAULT if the argument
    // could not be fetched.
    if (clock == CLOCK_REALTIME || clock == CLOCK_MONOTONIC || clock == CLOCK_BOOTTIME) {
      std::lock_guard lock(mutex_);
      forgetClosed();
      if (const auto known = clients_.find(client); known != clients_.end())
        known->second.clock = clock;
      // The first client to set a clock becomes the stream client, after leftovers in the file are
      // drained.
      if (!streamClient_ && clients_.contains(client)) {
        drainStream();
        streamClient_ = client;
      }
      result = 0;
    } else {
      error = data ? EINVAL : EFAULT;
    }
  } else if (_IOC_NR(request) == _IOC_NR(EVIOCGKEY(0)) && _IOC_DIR(request) == _IOC_READ) {
    data = pointedTo(client, length);
    if (data) {
      // One bit per key code: BTN_JOYSTICK, 0x120 = 288, lands in byte 36, bit 0. The result is
      // the number of bytes copied, capped at the caller's buffer.
      std::vector<std::uint8_t> bits((KEY_CNT + 7) / 8);
      {
        std::lock_guard lock(mutex_);
        for (int code : held_) bits[code / 8] |= static_cast<std::uint8_t>(1u << (code % 8));
      }
      result = static_cast<long>(std::min(length, bits.size()));
      std::memcpy(data->data, bits.data(), static_cast<std::size_t>(result));
    } else {
      error = EFAULT;
    }
  } else if (const auto found = answers_.find(recordName(request)); found != answers_.end()) {
    data = pointedTo(client, length);
    if (data) {
      const Answer& recorded = found->second;
      // Reply bytes are copied up to the buffer's length, and a positive result is capped to that
      // length. A zero or negative result passes as recorded.
      std::memcpy(data->data, recorded.data.data(), std::min(length, recorded.data.size()));
      result = recorded.result > 0 ? std::min<long>(recorded.result, static_cast<long>(length))
                                   : recorded.result;
    } else {
      error = EFAULT;
    }
  }
  // A non-negative result clears whatever error was preset.
  if (result >= 0) error = 0;
  umockdev_ioctl_client_complete(client, result, error);
  if (data) g_object_unref(data);
}

int SwitchBox::onRead(UMockdevIoctlBase*, UMockdevIoctlClient* client, void* self) {
  return static_cast<SwitchBox*>(self)->serveRead(client) ? TRUE : FALSE;
}

// Whole events only, as the kernel gives them; nothing unread: EAGAIN, as for the
// non-blocking reads SDL makes.
bool SwitchBox::serveRead(UMockdevIoctlClient* client) {
  std::vector<input_event> events;
  {
    std::lock_guard lock(mutex_);
    // Returning false leaves the read to the file, for the stream client and for unknown clients.
    if (client == streamClient_) return false;  // read from the file itself
    const auto known = clients_.find(client);
    if (known == clients_.end()) return false;
    auto& unread = known->second.unread;
    UMockdevIoctlData* buffer = umockdev_ioctl_client_get_arg(client);
    // Whole events only: a buffer the size of two and a half events takes two of them, and the
    // rest stay queued.
    const std::size_t fits = static_cast<std::size_t>(buffer->data_len) / sizeof(input_event);
    const std::size_t count = std::min(fits, unread.size());
    events.assign(unread.begin(), unread.begin() + static_cast<std::ptrdiff_t>(count));
    unread.erase(unread.begin(), unread.begin() + static_cast<std::ptrdiff_t>(count));
  }
  if (events.empty()) {
    umockdev_ioctl_client_complete(client, -1, EAGAIN);
    return true;
  }
  const auto size = static_cast<gint>(events.size() * sizeof(input_event));
  // The events go into the caller's buffer, and the read completes with their byte count.
  umockdev_ioctl_data_update(umockdev_ioctl_client_get_arg(client), 0,
                             reinterpret_cast<guint8*>(events.data()), size);
  umockdev_ioctl_client_complete(client, size, 0);
  return true;
}
